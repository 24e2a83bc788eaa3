// Turns a CAM-code (ProCAM) file's text into a drilling program.
#pragma once

#include "convert/import_report.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

struct ProCamConversion {
    std::string program;  // lines end in "\n"
    ImportReport report;
    // The first line past the reader's capacity that would have been converted (no M45 ended the
    // output before it); 0 when the whole code was read.
    std::size_t firstLineBeyond = 0;
};

// The reading pass, then the writing pass.
ProCamConversion ConvertProCamCode(std::string_view code);

// The program alone.
std::string ConvertProCamText(std::string_view code);

} // namespace vantor
