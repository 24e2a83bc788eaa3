// The writing pass of the CAM-code (ProCAM) converter: records to part-program statements.
#pragma once

#include "convert/procam_reader.h"

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>

namespace vantor {

// A die as a comment line defines it: R is the shape, P and Q the sizes.
struct ProCamTool {
    double Shape = 0.0;
    double Size1 = 0.0;
    double Size2 = 0.0;
};

// Indexed by tool number; numbers outside 0 to 99 are ignored.
using ProCamTools = std::array<ProCamTool, 100>;

// What the writing pass passed over, by code or tool number, with how many lines each.
struct ProCamLeftOut {
    std::map<int, std::size_t> gCodes;           // G codes without a statement of ours
    std::map<int, std::size_t> undefinedTools;   // tools named on a line but never defined
    std::map<int, std::size_t> toolsOutOfRange;  // tool numbers outside 0 to 99
    std::size_t pointsWithoutCoordinates = 0;    // G00 lines without X, Y, a tool or M30
};

struct ProCamWriting {
    std::string program;  // lines end in "\n"
    ProCamLeftOut leftOut;
    std::size_t endLine = 0;  // the line whose M45 ended the output; 0 when none did
};

// The writing pass over the records, up to the first one with M45.
ProCamWriting WriteProCam(std::span<const ProCamRecord> records);

// The program text alone.
std::string WriteProCamProgram(std::span<const ProCamRecord> records);

} // namespace vantor
