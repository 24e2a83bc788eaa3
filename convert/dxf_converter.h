// Turns a DXF drawing's holes (circles, ellipses, square splines) into a drilling program.
#pragma once

#include "convert/import_report.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

struct DxfOptions {
    // One tool statement per hole diameter, the holes grouped by tool and put in nearest-neighbour
    // order, instead of one tool sized by the first hole for every hole in the drawing's order.
    bool toolPerDiameter = false;
};

struct DxfConversion {
    bool hasEntities = false;  // false: no ENTITIES section; nothing to convert
    std::size_t holes = 0;
    std::string program;       // lines end in "\n"; empty when there is no hole
    ImportReport report;
};

// The drawing is the file's whole text.
DxfConversion ConvertDxfDrawing(std::string_view drawing, const DxfOptions& options = {});

// The program alone, with one tool sized by the first hole-bearing entity, then one point
// statement per hole in the drawing's order.
std::string ConvertDxfText(std::string_view drawing);

} // namespace vantor
