/*
 * Runs short programs through the statement stages of a load and checks the verdict, the rows
 * kept, the canonical lines and the message boxes. RunSyntaxCheck leaves checked lines in a
 * CConJud, ParseFrontEnd turns them into statement rows, and ExpandFrontEnd follows when the parse
 * succeeded; RunFrontEnd is given checked lines directly. The stages tell failures through the
 * prompter they are handed, so a RecordingPrompter collects the boxes. The last test holds
 * CheckAndParse, which checks and parses in one pass, to the result and boxes of the separate
 * steps.
 */
#include "language/load_pipeline.h"
#include "platform/testing/recording_prompter.h"
#include "statement_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Numbers lines from zero, while the messages count from one: the line with index 2 is told as
// 第3行.
LineList Numbered(const std::vector<std::string>& texts)
{
    LineList lines;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        lines.emplace_back(static_cast<std::int32_t>(i), texts[i]);
    }
    return lines;
}

struct PipelineCase {
    const char* name;
    std::vector<std::string> checkedLines;
    FrontEndVerdict verdict;
    std::string caption;  // of the one box shown; empty when none is
    std::string text;
    // Rows stored before the stop. A rejected third line still leaves the first two, so 2 is
    // expected, not 0.
    std::size_t statements;
    std::string canonical;
};

TEST(RunFrontEnd, StopsAtTheFirstFailingStageWithItsMessage)
{
    const std::string advice = "\n代码文件有错,请按F9检查,编辑G代码文件!";
    const PipelineCase cases[] = {
        {"program passes", {"G91", "G0X1", "M02"}, FrontEndVerdict::Passed, "", "", 3, "1\tG00A1.000000B0.000000"},
        {"no statements", {"", "   "}, FrontEndVerdict::Empty, "", "", 0, ""},
        {"parser refuses the third checked line", {"G0X1", "G90", "G1X5L2.5", "G0X2"}, FrontEndVerdict::ParseRejected,
         "Vantor2010", "L参数错误G1X5L2.5\n所在行号: 第3行!" + advice, 2, ""},
        {"blank checked lines still count", {"", "G0X1", "G2A90"}, FrontEndVerdict::ParseRejected, "Vantor2010",
         "无圆心坐标\tG2A90\n所在行号: 第3行!" + advice, 1, ""},
        {"structure fails", {"G0X1", "G78", "G79L2"}, FrontEndVerdict::StructureFailed, "Vantor2010",
         "第3行循环为空" + advice, 3, ""},
        {"expansion refuses", {"M98P1L1", "M02", "O1", "M98P1L1", "M99"}, FrontEndVerdict::ExpansionRefused, "错误提示",
         "不能出现递归调用", 5, ""},
    };
    for (const PipelineCase& c : cases) {
        RecordingPrompter prompter;
        const FrontEndResult result = RunFrontEnd(Numbered(c.checkedLines), prompter);
        EXPECT_EQ(result.verdict, c.verdict) << c.name;
        EXPECT_EQ(result.statements.Count(), c.statements) << c.name;
        EXPECT_EQ(testing::Listing(result.canonicalLines), c.canonical) << c.name;
        const auto shown = prompter.Messages();
        if (c.caption.empty()) {
            EXPECT_TRUE(shown.empty()) << c.name;
            continue;
        }
        // ASSERT, because the checks below index shown[0], which must exist.
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].caption, c.caption) << c.name;
        EXPECT_EQ(shown[0].text, c.text) << c.name;
        EXPECT_EQ(shown[0].icon, MessageIcon::Error) << c.name;
    }
}

TEST(RunFrontEnd, RecordsTheRejectedLineAndTheStructureText)
{
    RecordingPrompter prompter;
    const FrontEndResult rejected = RunFrontEnd(Numbered({"G0X1", "M80"}), prompter);
    ASSERT_TRUE(rejected.rejection.has_value());
    // checkedIndex counts from zero, so the second line gives 1.
    EXPECT_EQ(rejected.rejection->checkedIndex, 1u);
    EXPECT_EQ(rejected.rejection->text, "M80只能和G00在同一行");
    EXPECT_FALSE(rejected.Loadable());

    const FrontEndResult failed = RunFrontEnd(Numbered({"G78", "G0X1"}), prompter);
    EXPECT_EQ(failed.structureText, "第2行G79命令不配对");
}

TEST(RunFrontEnd, RefusesTheStatementAfterAFullTable)
{
    RecordingPrompter prompter;
    // One line more than the table holds: 100000 rows are stored and the next statement is
    // refused. The literal 100000 below also pins kCapacity.
    const std::vector<std::string> texts(StatementTable::kCapacity + 1, "G0X1");
    const FrontEndResult result = RunFrontEnd(Numbered(texts), prompter);
    EXPECT_EQ(result.verdict, FrontEndVerdict::TooManyStatements);
    EXPECT_EQ(result.statements.Count(), 100000u);
    EXPECT_TRUE(result.canonicalLines.empty());
    const auto shown = prompter.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "程序语句超过100000条!");
    EXPECT_EQ(shown[0].caption, "Vantor2010");
}

TEST(RunSyntaxCheck, ShowsTheCheckersErrorAndKeepsTheLinesBeforeIt)
{
    RecordingPrompter prompter;
    CConJud jud;
    jud.AbsoluteMode = 0;
    EXPECT_FALSE(RunSyntaxCheck(jud, Numbered({"G01 U10 L3", "G30", "G0X1"}), prompter));
    // One source line with U10 becomes three checked lines, G91, G1X10L3 and G90, all numbered 0
    // after their source line. G30 adds nothing, and neither does the G0X1 after it.
    EXPECT_EQ(testing::Listing(jud.CheckedLines), "0\tG91\n0\tG1X10L3\n0\tG90");
    const auto shown = prompter.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, jud.Caption);
    EXPECT_EQ(shown[0].text, jud.Message);
    EXPECT_EQ(shown[0].caption, "代码错误 #12");
    // A syntax error is shown with a warning icon, while the later stages show an error icon.
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
}

// Everything a load's statement stages leave behind and tell, as one text to compare.
std::string Outcome(const std::vector<RecordedMessage>& shown, bool syntaxPassed, const FrontEndResult& result)
{
    std::string text = syntaxPassed ? "syntax passed\n" : "syntax failed\n";
    for (const RecordedMessage& box : shown) {
        text += box.caption + "|" + box.text + "|" + std::to_string(static_cast<int>(box.icon)) + "\n";
    }
    text += "verdict " + std::to_string(static_cast<int>(result.verdict)) + "\n";
    if (result.rejection) {
        text += "rejected " + std::to_string(result.rejection->checkedIndex) + " " + result.rejection->text + "\n";
    }
    for (std::size_t i = 0; i < result.statements.Count(); ++i) {
        text += std::to_string(result.statements.LineNumber(i));
        const StatementView row = result.statements.Row(i);
        // Empty fields are written too, so a field set in one run and left empty in the other
        // makes the texts differ.
        ForEachField(row, [&](std::string_view name, std::string_view value) {
            text.append(" ").append(name).append("=").append(value);
        });
        text += "\n";
    }
    return text + result.structureText + "\n" + testing::Listing(result.canonicalLines);
}

TEST(CheckAndParse, TellsAndLoadsWhatTheCheckThenTheParseWould)
{
    // M80 alone is refused by the parser and G30 by the checker. The program holding both has the
    // parser's bad line first, and one pass must still tell and keep what two steps would.
    const std::vector<std::string> programs[] = {
        {"%X0Y0", "T1 D5", "G00 X1.5 Y2", "G01 X10 Y2 L3", "G91", "G01 U10 L3", "G90", "M02"},
        {"G00 X1", "G30", "G00 X2"},
        {"G00 X1", "M80", "G00 X2"},
        {"G00 X1", "M80", "G30", "G00 X2"},
        {"G01 U10 L3", "G01 X5 Y5", "M98 P1 L1", "M02"},
        {"G78", "G00 X1"},
        {"", ";", "G90"},
        {},
    };
    for (const std::vector<std::string>& program : programs) {
        const LineList lines = Numbered(program);
        RecordingPrompter twoSteps;
        CConJud checked;
        const bool passed = RunSyntaxCheck(checked, lines, twoSteps);
        FrontEndResult expected;
        // The parse runs whatever the check returned, since checked lines before a syntax error
        // still load. Expansion runs only when the parse returns true.
        if (ParseFrontEnd(checked.CheckedLines, twoSteps, expected)) {
            ExpandFrontEnd(expected, twoSteps);
        }

        RecordingPrompter onePass;
        CConJud streamed;
        FrontEndResult result;
        // Separate from the return value: this reports the check, while the return decides whether
        // to expand.
        bool streamedPassed = false;
        if (CheckAndParse(streamed, lines, onePass, result, streamedPassed)) {
            ExpandFrontEnd(result, onePass);
        }
        EXPECT_EQ(Outcome(onePass.Messages(), streamedPassed, result),
                  Outcome(twoSteps.Messages(), passed, expected)) << testing::Listing(lines);
        // The single pass leaves no checked lines stored in the checker.
        EXPECT_TRUE(streamed.CheckedLines.empty());
        EXPECT_EQ(streamed.Message, checked.Message);
    }
}

} // namespace
} // namespace vantor
