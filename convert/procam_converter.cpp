// Chains the two passes of the CAM-code converter and reports what the writing pass passed over.
#include "convert/procam_converter.h"

#include "convert/procam_reader.h"
#include "convert/procam_writer.h"

#include <algorithm>
#include <string>

namespace vantor {
namespace {

// Runs CAM code through a reading and a writing pass and reports on both. ConvertProCamCode
// returns the program with its report, built from the records read, the program text and the
// writer's tallies of what it left out.
std::string Count(std::size_t n)
{
    return std::to_string(n);
}

void AddByNumber(ImportReport& report, const std::map<int, std::size_t>& counts, const std::string& item,
                 const std::string& label)
{
    // The map is sorted by key, so items come in ascending number order, one for each number. With
    // "G" as the item, an entry of 81 counted 3 times becomes "left out G81" with the value 3.
    for (const auto& [number, count] : counts) {
        const std::string n = std::to_string(number);
        report.Add("left out " + item + n, "未转换：" + label + n, Count(count), true);
    }
}

ImportReport MakeReport(const ProCamSource& source, const ProCamWriting& writing, std::size_t beyond)
{
    ImportReport report;
    report.Add("lines", "行", Count(source.records.size()));
    // Statements are counted by their line ends, so text after the last "\n" would not count.
    report.Add("statements", "语句",
               Count(static_cast<std::size_t>(std::count(writing.program.begin(), writing.program.end(), '\n'))));
    AddByNumber(report, writing.leftOut.gCodes, "G", "G");
    AddByNumber(report, writing.leftOut.undefinedTools, "undefined tool T", "未定义的刀具 T");
    AddByNumber(report, writing.leftOut.toolsOutOfRange, "tool number T", "超出0至99的刀具号 T");
    if (writing.leftOut.pointsWithoutCoordinates > 0) {
        report.Add("left out G00 without X and Y", "未转换：没有X、Y值的G00行",
                   Count(writing.leftOut.pointsWithoutCoordinates), true);
    }
    if (writing.endLine != 0) {
        report.Add("ended at M45", "在M45处结束", "line " + Count(writing.endLine));
    }
    if (beyond != 0) {
        report.Add("lines beyond the limit", "超过100000行的代码未读", "line " + Count(beyond), true);
    }
    return report;
}

} // namespace

ProCamConversion ConvertProCamCode(std::string_view code)
{
    const ProCamSource source = ReadProCamSource(code);
    ProCamWriting writing = WriteProCam(source.records);
    ProCamConversion conversion;
    // Lines past the capacity matter only when no M45 ended the output before them.
    conversion.firstLineBeyond = writing.endLine == 0 ? source.firstLineBeyond : 0;
    // Must come before the program is moved out below, since the statement count is taken from its
    // text.
    conversion.report = MakeReport(source, writing, conversion.firstLineBeyond);
    conversion.program = std::move(writing.program);
    return conversion;
}

// Gives the program text alone, so its caller does not learn from it what was left out.
std::string ConvertProCamText(std::string_view code)
{
    return WriteProCamProgram(ReadProCamRecords(code));
}

} // namespace vantor
