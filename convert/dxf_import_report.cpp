// Report items for a converted drawing.
#include "convert/dxf_import_report.h"

#include "convert/dxf_program_writer.h"

#include <algorithm>
#include <string>

namespace vantor {
namespace {

// Turns a finished DxfReading into the items of an import report. MakeDxfImportReport groups the
// holes by printed diameter once and hands the same groups to the hole and the tool sections, so
// both speak of the same diameter texts. The sections append to one report in a fixed order:
// holes, tools, what was left out, then how the file ended.
std::string Count(std::size_t n)
{
    return std::to_string(n);
}

std::size_t CountKind(const DxfReading& reading, DxfHoleKind kind)
{
    return static_cast<std::size_t>(std::count_if(reading.holes.begin(), reading.holes.end(),
                                                  [&](const DxfHole& h) { return h.kind == kind; }));
}

void AddHoles(ImportReport& report, const DxfReading& reading, const std::vector<DiameterGroup>& groups)
{
    report.Add("circles", "圆", Count(CountKind(reading, DxfHoleKind::Circle)));
    report.Add("ellipses", "椭圆", Count(CountKind(reading, DxfHoleKind::Ellipse)));
    report.Add("square splines", "方形样条曲线", Count(CountKind(reading, DxfHoleKind::SquareSpline)));
    report.Add("holes", "孔", Count(reading.holes.size()));
    for (const DiameterGroup& group : groups) {
        report.Add("diameter " + group.diameterText, "直径 " + group.diameterText + " 的孔",
                   Count(group.holes.size()));
    }
}

void AddTools(ImportReport& report, const DxfReading& reading, const std::vector<DiameterGroup>& groups,
              bool toolPerDiameter)
{
    // Without holes the program has no tool statement, and front() below needs at least one hole.
    if (reading.holes.empty()) {
        return;
    }
    if (toolPerDiameter) {
        // The group's index serves as the tool number. This holds because
        // WriteToolPerDiameterProgram also counts from 0 over the groups of GroupByDiameter, so a
        // change of order or numbering there must be made here too.
        for (std::size_t n = 0; n < groups.size(); ++n) {
            // Appended rather than "T" + to_string(n): GCC 12 at -O3 warns falsely (-Wrestrict)
            // on the insert at the front that operator+ does there.
            std::string tool = "T";
            tool += std::to_string(n);
            report.Add("tool " + tool, "刀具 " + tool + " 直径", groups[n].diameterText);
        }
        return;
    }
    const std::string toolText = FormatFirstToolDiameter(reading.holes.front());
    report.Add("tool T0", "刀具 T0 直径", toolText);
    for (const DiameterGroup& group : groups) {
        // Sizes are compared as printed, so differences that "%g" does not show are not reported.
        // The first hole's own group can differ as well: an ellipse with major axis (3, 4) gives a
        // tool of 2 * 4 = 8 but has the diameter 2 * 5 = 10, so group "10" is reported against
        // tool "8".
        if (group.diameterText != toolText) {
            report.Add("differs diameter " + group.diameterText,
                       "直径 " + group.diameterText + " 的孔用直径 " + toolText + " 的刀具 T0 加工",
                       Count(group.holes.size()), true);
        }
    }
}

void AddLeftOut(ImportReport& report, const char* item, const char* label, std::size_t count)
{
    // A zero count adds nothing, since an item added here is flagged as a problem and would make
    // HasProblems true.
    if (count > 0) {
        report.Add(std::string("left out ") + item, std::string("未转换：") + label, Count(count), true);
    }
}

void AddLeftOut(ImportReport& report, const DxfReading& reading)
{
    for (const EntityCount& other : reading.others) {
        report.Add("left out " + other.type, "未转换：" + other.type, Count(other.count), true);
    }
    AddLeftOut(report, "other types", "其他图元", reading.othersUncounted);
    AddLeftOut(report, "circle without centre", "没有圆心的圆", reading.circlesWithoutCentre);
    AddLeftOut(report, "ellipse without centre", "没有中心的椭圆", reading.ellipsesWithoutCentre);
    AddLeftOut(report, "spline not square", "控制点不成正方形的样条曲线", reading.splinesNotSquare);
    AddLeftOut(report, "spline without control points", "没有控制点的样条曲线",
               reading.splinesWithoutControlPoints);
    AddLeftOut(report, "spline cut off", "文件结束时未完的样条曲线", reading.splinesCutOff);
}

// Adds at most one item. The order of the tests matters: a section that broke off is reported as
// such, and the missing EOF is mentioned only when neither of those endings applies.
void AddEnd(ImportReport& report, const DxfReading& reading)
{
    const std::string line = "line " + Count(reading.stopLine);
    if (reading.sectionEnd == DxfSectionEnd::Unreadable) {
        report.Add("unreadable group code", "第 " + Count(reading.stopLine) + " 行不是组码，其后未读",
                   line, true);
    } else if (reading.sectionEnd == DxfSectionEnd::FileEnded) {
        report.Add("ended early", "图形文件不完整：实体段未结束", line, true);
    } else if (!reading.endOfFile) {
        report.Add("ended early", "图形文件不完整：没有文件结束标记(EOF)", line, true);
    }
}

} // namespace

ImportReport MakeDxfImportReport(const DxfReading& reading, bool toolPerDiameter)
{
    ImportReport report;
    const std::vector<DiameterGroup> groups = GroupByDiameter(reading.holes);
    AddHoles(report, reading, groups);
    AddTools(report, reading, groups, toolPerDiameter);
    AddLeftOut(report, reading);
    AddEnd(report, reading);
    return report;
}

} // namespace vantor
