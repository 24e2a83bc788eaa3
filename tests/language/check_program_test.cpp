// Checking a whole program: stopping at the first error, the coordinate mode in text order,
// and what the checker object keeps between checks.
#include "language/program_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// The number is the list's size before the insertion, so lines count from 0 and the expected row
// numbers below do too.
LineList Numbered(const std::vector<std::string>& texts)
{
    LineList lines;
    for (const std::string& text : texts) {
        lines.emplace_back(static_cast<std::int32_t>(lines.size()), text);
    }
    return lines;
}

// Joins number and text, as in "2:G0X1", so one vector comparison checks source line, text, order
// and count together.
std::vector<std::string> Rendered(const LineList& lines)
{
    std::vector<std::string> out;
    for (const CStrArray& line : lines) {
        out.push_back(std::to_string(line.Number) + ":" + line.Text);
    }
    return out;
}

TEST(CheckProgram, StopsAtTheFirstWrongLineKeepingTheLinesBefore)
{
    CConJud checker;
    checker.SourceLines = Numbered({"G90", "G01 X10 Y5", "G00 U1", "G01 X1 Y1 S1 L2", "G01 X2", "G01 X3",
                                    "G01 X4", "G01 X5", "G01 X6", "M02"});
    EXPECT_EQ(checker.CheckProgram(), 1);
    EXPECT_EQ(checker.Caption, "代码错误 #5");
    EXPECT_EQ(checker.Message,
              "所在行号3:\t直线钻孔代码中不能及指定步距又指定钻孔次数\n代码内容  :\tG01 X1 Y1 S1 L2");
    EXPECT_EQ(Rendered(checker.CheckedLines),
              (std::vector<std::string>{"0:G90", "1:G1X10Y5", "2:G91", "2:G0X1", "2:G90"}));
}

TEST(CheckProgram, WrapsByTheLastModeAboveInTheFile)
{
    // The subprogram's mode comes from the G91 above it in the text, not from where it is called.
    CConJud checker;
    checker.SourceLines = Numbered({"G01 U1", "G91", "G01 U2", "M98 P1 L1", "M02", "O1", "G01 U3", "G90",
                                    "G01 U4", "M99"});
    EXPECT_EQ(checker.CheckProgram(), 0);
    EXPECT_EQ(Rendered(checker.CheckedLines),
              (std::vector<std::string>{"0:G91", "0:G1X1", "0:G90", "1:G91", "2:G1X2", "3:M98 P 1 L 1",
                                        "4:M02", "5:O1", "6:G1X3", "7:G90", "8:G91", "8:G1X4", "8:G90",
                                        "9:M99"}));
    EXPECT_EQ(checker.AbsoluteMode, 1);
}

TEST(CheckProgram, ClearsTheCheckedLinesOfTheLastCheck)
{
    CConJud checker;
    // Plants a leftover; if CheckProgram did not clear the list first, "0:G1X5" would precede the
    // M02 that M30 is written as.
    checker.AddCheckedLine("G1X5", 0);
    checker.SourceLines = Numbered({"M30"});
    EXPECT_EQ(checker.CheckProgram(), 0);
    EXPECT_EQ(Rendered(checker.CheckedLines), (std::vector<std::string>{"0:M02"}));
}

TEST(CheckProgram, KeepsTheLastErrorWhenALaterCheckPasses)
{
    CConJud checker;
    checker.SourceLines = Numbered({"G30"});
    ASSERT_EQ(checker.CheckProgram(), 1);
    checker.SourceLines = Numbered({"G01 X1"});
    EXPECT_EQ(checker.CheckProgram(), 0);
    // These texts still describe the G30 of the first check, so success has to be read from the
    // return value, not from an empty Caption.
    EXPECT_EQ(checker.Caption, "代码错误 #12");
    EXPECT_EQ(checker.Message, "所在行号0:\t代码中G30为不明确意义的代码\n代码内容  :\tG30");
}

TEST(CheckProgram, IncrementalModeLastsUntilG90)
{
    CConJud checker;
    checker.SourceLines = Numbered({"G91", "G10 U1 V0 L3"});
    EXPECT_EQ(checker.CheckProgram(), 0);
    EXPECT_EQ(checker.AbsoluteMode, 0);
    // Three holes 1 apart span (3 - 1) * 1 = 2; no G91/G90 pair is added since the mode is already
    // incremental.
    EXPECT_EQ(Rendered(checker.CheckedLines), (std::vector<std::string>{"0:G91", "1:G1X2.000000Y0.000000L3"}));
}

TEST(CheckProgram, RefusedModeLineLeavesTheModeAlone)
{
    CConJud checker;
    EXPECT_EQ(checker.CheckLine("G91 X1", 0), 1);
    EXPECT_EQ(checker.AbsoluteMode, 1);
}

TEST(CheckProgram, RunawayHoleCircleCountStopsPastTheStatementLimit)
{
    // Two billion circles cannot load; the checker stops generating once the program is too long.
    CConJud checker;
    checker.SourceLines = Numbered({"G66 I1 J0 R1 P2000000000 Q1 L1"});
    EXPECT_EQ(checker.CheckProgram(), 0);
    // Must stop the test on failure, because the fixed indexes below would otherwise read past the
    // end.
    ASSERT_EQ(checker.CheckedLines.size(), 100003u);
    // G91 takes index 0 and circle k takes index 2k - 1, with a G0 between circles. Index 100001
    // is therefore circle 50001, whose radius and hole count have both grown by 1 from 1 to 50001.
    EXPECT_EQ(checker.CheckedLines[100001].Text, "G2I50001J0L50001");
    EXPECT_EQ(checker.CheckedLines[100002].Text, "G90");
}

} // namespace
} // namespace vantor
