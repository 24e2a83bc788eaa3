// Tool and point statements for DXF holes.
#include "convert/dxf_program_writer.h"

#include "convert/nearest_neighbour_order.h"
#include "platform/c_numbers.h"

#include <unordered_map>

namespace vantor {
namespace {

// A circle or an ellipse keeps its centre texts as they stand in the drawing; a spline's centre
// is computed, so it is printed.
void AppendHole(std::string& program, const DxfHole& hole)
{
    if (hole.kind == DxfHoleKind::SquareSpline) {
        AppendFormat(program, "G00 X%.3f Y%.3f M80\n", hole.x, hole.y);
        return;
    }
    program.append("G00 X").append(hole.xText).append(" Y ").append(hole.yText).append(" M80\n");
}

// The round tool statement takes the form of the hole that sizes it: "T0 D 5" after a circle or
// an ellipse, "T0 D8.00" after a spline.
void AppendTool(std::string& program, int number, const DxfHole& sizer, double size)
{
    if (sizer.kind == DxfHoleKind::SquareSpline) {
        AppendFormat(program, "T%d D%.2f\n", number, size);
        return;
    }
    AppendFormat(program, "T%d D ", number);
    program.append(FormatDiameter(size)).append("\n");
}

} // namespace

std::vector<DiameterGroup> GroupByDiameter(std::span<const DxfHole> holes)
{
    std::vector<DiameterGroup> groups;
    std::unordered_map<std::string, std::size_t> groupOf;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        std::string text = FormatDiameter(holes[i].diameter);
        const auto [found, added] = groupOf.try_emplace(text, groups.size());
        if (added) {
            groups.push_back({std::move(text), {}});
        }
        groups[found->second].holes.push_back(i);
    }
    return groups;
}

std::string WriteSingleToolProgram(std::span<const DxfHole> holes)
{
    std::string program;
    if (holes.empty()) {
        return program;
    }
    AppendTool(program, 0, holes.front(), holes.front().firstToolSize);
    for (const DxfHole& hole : holes) {
        AppendHole(program, hole);
    }
    return program;
}

std::string WriteToolPerDiameterProgram(std::span<const DxfHole> holes)
{
    std::string program;
    PlanePoint position{0.0, 0.0};
    int tool = 0;
    for (const DiameterGroup& group : GroupByDiameter(holes)) {
        std::vector<PlanePoint> centres;
        centres.reserve(group.holes.size());
        for (const std::size_t index : group.holes) {
            centres.push_back({holes[index].x, holes[index].y});
        }
        const DxfHole& sizer = holes[group.holes.front()];
        AppendTool(program, tool++, sizer, sizer.diameter);
        for (const std::size_t visit : NearestNeighbourOrder(centres, position)) {
            AppendHole(program, holes[group.holes[visit]]);
            position = centres[visit];
        }
    }
    return program;
}

} // namespace vantor
