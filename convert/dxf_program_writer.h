// The program text for a drawing's holes: one tool for all, or one tool per diameter.
#pragma once

#include "convert/dxf_holes.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace vantor {

// The holes of one diameter (as FormatDiameter prints it), by index, in the drawing's order.
struct DiameterGroup {
    std::string diameterText;
    std::vector<std::size_t> holes;
};

// The groups in the order their diameters first appear in the drawing.
std::vector<DiameterGroup> GroupByDiameter(std::span<const DxfHole> holes);

// One round tool, tool 0, sized by the first hole, then every hole in the drawing's order: the
// program the operator program has always written. Lines end in "\n"; empty without holes.
std::string WriteSingleToolProgram(std::span<const DxfHole> holes);

// Tool n for the n-th diameter group (from 0), each followed by its holes, nearest neighbour
// first: the first group from the work zero, each later one from where the previous one ended.
std::string WriteToolPerDiameterProgram(std::span<const DxfHole> holes);

} // namespace vantor
