// Turns a DXF drawing's holes (circles, ellipses, square splines) into a drilling program.
#pragma once

#include <string>
#include <string_view>

namespace vantor {

// The program text for a drawing (lines end in "\n"): one round tool, tool 0, sized by the
// first hole-bearing entity, then one point statement per hole in the drawing's order. The
// drawing is the file's whole text; an empty result means it holds no hole.
std::string ConvertDxfText(std::string_view drawing);

} // namespace vantor
