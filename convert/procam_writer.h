// The writing pass of the CAM-code (ProCAM) converter: records to part-program statements.
#pragma once

#include "convert/procam_reader.h"

#include <array>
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

// The program text (lines end in "\n") for the records, up to the first one with M45.
std::string WriteProCamProgram(std::span<const ProCamRecord> records);

} // namespace vantor
