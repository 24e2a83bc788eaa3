// The tool table: the tools a program's tool statements define, indexed by tool number.
#pragma once

#include <cstdint>
#include <vector>

namespace vantor {

inline constexpr std::int32_t kRoundTool = 0;
inline constexpr std::int32_t kRectangularTool = 1;

// Sizes in millimetres, the angle in radians.
struct CTArray {
    std::int32_t Number = 0;   // the tool number as written
    std::int32_t m_MTye = kRoundTool;
    double Radius = 0.0;
    double HalfU = 0.0;
    double HalfV = 0.0;
    double Angle = 0.0;
};

// Entry 0 is the default tool every load starts with; a step's Tool indexes this table.
using ToolTable = std::vector<CTArray>;

} // namespace vantor
