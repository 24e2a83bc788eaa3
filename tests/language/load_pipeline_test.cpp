#include "language/load_pipeline.h"
#include "platform/testing/recording_prompter.h"
#include "statement_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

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
    EXPECT_EQ(rejected.rejection->checkedIndex, 1u);
    EXPECT_EQ(rejected.rejection->text, "M80只能和G00在同一行");
    EXPECT_FALSE(rejected.Loadable());

    const FrontEndResult failed = RunFrontEnd(Numbered({"G78", "G0X1"}), prompter);
    EXPECT_EQ(failed.structureText, "第2行G79命令不配对");
}

TEST(RunFrontEnd, RefusesTheStatementAfterAFullTable)
{
    RecordingPrompter prompter;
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
    EXPECT_EQ(testing::Listing(jud.CheckedLines), "0\tG91\n0\tG1X10L3\n0\tG90");
    const auto shown = prompter.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, jud.Caption);
    EXPECT_EQ(shown[0].text, jud.Message);
    EXPECT_EQ(shown[0].caption, "代码错误 #12");
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
}

} // namespace
} // namespace vantor
