// The CAM-code converter: tool statements, the statement of each G code, M45 and real code files.
#include "convert/procam_converter.h"

#include "tests/convert/fixture_files.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

using testing::Gbk;
using testing::ReadFixture;

// One table row: code goes through the converter as a whole CAM text and program is the complete
// expected output, so a statement too many fails the row just like a missing one.
struct Case {
    const char* name;
    std::string code;
    std::string program;
};

// Each row is converted by a call of its own, so a row has to define the tools it uses; the rows
// with undefined tools rely on that. EXPECT rather than ASSERT lets the rest of the table run
// after a failing row.
void ExpectPrograms(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertProCamText(c.code), c.program) << c.name;
    }
}

TEST(ProCamConverter, WritesAToolStatementPerShapeWhereverTheToolIsNamed)
{
    ExpectPrograms({
        {"round", "(T3 R1 P5 Q0)\nT3 X100 Y50\n", "T3 D5.00\nG00 X100.00Y50.00 M80\n"},
        {"rectangular, shape 2", "(T4 R2 P10 Q6)\nT4 X1\n", "T4 U10.00 V6.00\nG00 X1.00 M80\n"},
        {"rectangular, shape 3", "(T5 R3 P12 Q8)\nT5 Y1\n", "T5 U12.00 V8.00\nG00 Y1.00 M80\n"},
        {"rounded corner becomes a square of Q", "(T4 R4 P20 Q10)\nT4 X1\n",
         "T4 U10.00 V10.00 " + Gbk("内圆角形状,用矩形代替") + "\nG00 X1.00 M80\n"},
        {"double half circle", "(T7 R8 P3 Q4)\nT7 X1\n",
         "T7 D4.00 " + Gbk("双半圆形状,用圆代替") + "\nG00 X1.00 M80\n"},
        {"half circle", "(T8 R9 P2 Q3)\nT8 X1\n", "T8 D3.00 " + Gbk("半圆型状,用圆代替") + "\nG00 X1.00 M80\n"},
        {"unknown shape", "(T9 R6 P7 Q2.5)\nT9 X1\n",
         "T9 D2.50 " + Gbk("模具形状不识别,用圆代替") + "\nG00 X1.00 M80\n"},
        {"no shape", "(T9 P7 Q2.5)\nT9 X1\n", "T9 D2.50 " + Gbk("模具形状不识别,用圆代替") + "\nG00 X1.00 M80\n"},
        {"named again, written again", "(T3 R1 P5)\nT3 X1\nX2\nT3 X3\n",
         "T3 D5.00\nG00 X1.00 M80\nG00 X2.00 M80\nT3 D5.00\nG00 X3.00 M80\n"},
        {"a later definition replaces the earlier", "(T3 R1 P5)\n(T3 R1 P6)\nT3 X1\n", "T3 D6.00\nG00 X1.00 M80\n"},
        {"a tool never defined writes nothing", "T6 X1\n", "G00 X1.00 M80\n"},
        {"tool 0 is never a tool", "(T0 R1 P5)\nT0 X1\n", "G00 X1.00 M80\n"},
    });
}

// A tool number that can't be used costs only the tool statement: the hole or the G90 on the same
// line is still written. T99 is the highest number seen to work here. Its row also defines T100
// with another diameter, so a number that wrapped round or was clamped would show up as D9.00.
TEST(ProCamConverter, IgnoresToolNumbersOutsideTheTable)
{
    ExpectPrograms({
        {"a definition of tool 120 stores nothing and its line still drills",
         "(T120 R1 P9)\nT120 X5 Y5\n", "G00 X5.00Y5.00 M80\n"},
        {"tool 100 does not reach tool 0 or 99", "(T100 R1 P9)\n(T99 R1 P4)\nT99 X1\nT100 X2\n",
         "T99 D4.00\nG00 X1.00 M80\nG00 X2.00 M80\n"},
        {"a negative tool", "(T-3 R1 P4)\nT-3 G90\n", "G90\n"},
        {"a tool number too large for an integer", "(T99999999999999999999 R1 P4)\nT99999999999999999999 X1\n",
         "G00 X1.00 M80\n"},
    });
}

TEST(ProCamConverter, WritesTheStatementOfEachGCode)
{
    ExpectPrograms({
        {"G00 with Y only", "G00 Y25\n", "G00 Y25.00 M80\n"},
        {"a line without G is a hole", "X-1.005 Y2\n", "G00 X-1.00Y2.00 M80\n"},
        {"M30 alone", "M30\n", "M30\n"},
        {"X0 Y0 without M writes nothing", "X0 Y0\n", ""},
        {"G26 circle round the pattern origin", "G72 X100 Y100\nG26 I50 J90 K6\n",
         "G00 X100.00 Y150.00\nG03 I0.00 J-50.00 L6\n"},
        {"G70 both", "G70 X400 Y300\n", "G00 X400.00 Y300.000\n"},
        {"G70 X only", "G70 X420 Y0.9\n", "G00 X420.00\n"},
        {"G70 takes integer parts and keeps the current X",
         "G70 X0.5 Y20\nG89 I10 J0 Q5\n", "G00 Y20.000\nG00 X0.00 Y20.00\nG01 X10.00 Y20.00 S5.00\n"},
        {"G70 with nothing", "G70 X0.2\n", ""},
        {"G72 writes nothing but moves the current point", "G72 X3 Y4\nG89 I2 J0 Q1\n",
         "G00 X3.00 Y4.00\nG01 X5.00 Y4.00 S1.00\n"},
        {"G75 repositions by the truncated negated X", "G75 X-1500.7\n", "G05 U1500\n"},
        {"G78 grid", "G78 I10 J20 P4 K2\n", "G60 U40.00 V40.00 L5 K3\n"},
        {"G81 start point", "G81 X10 Y20\n", "% X10.00 Y20.00\n"},
        {"G88 with positive sweep turns counter-clockwise", "G72 X200 Y100\nG88 I40 J0 K90 Q10\n",
         "G00 X240.00 Y100.00\nG03 A90.00 I-40.00 J0.00 S10.00\n"},
        {"G88 with negative sweep turns clockwise", "G88 I40 J0 K-90 Q10\n",
         "G00 X40.00 Y0.00\nG02 A90.00 I-40.00 J0.00 S10.00\n"},
        {"G89 lines chain from their ends", "G89 I100 J0 Q12.5\nG89 I50 J90 Q10\n",
         "G00 X0.00 Y0.00\nG01 X100.00 Y0.00 S12.50\nG00 X100.00 Y0.00\nG01 X100.00 Y50.00 S10.00\n"},
        {"G90 and G91", "G91\nG90\n", "G91\nG90\n"},
        {"other G codes write nothing", "G1 X5\nG92 X1\n", ""},
        {"a tool before the G statement", "(T2 R1 P3)\nT2 G81 X1 Y2\n", "T2 D3.00\n% X1.00 Y2.00\n"},
    });
}

// The whole line holding M45 is lost, including the X1 Y1 in front of it, and so is a later M30. M
// is compared by its integer part, hence 45.9 ends the output and 46 does not.
TEST(ProCamConverter, EndsTheOutputAtM45)
{
    ExpectPrograms({
        {"nothing of the M45 line or after it", "G90\nX1 Y1 M45\nX2 Y2\nM30\n", "G90\n"},
        {"even in a comment", "G91\n(M45)\nG90\n", "G91\n"},
        {"M45.9 is M45", "M45.9\nG90\n", ""},
        {"M46 is not", "M46\nG90\n", "G90\n"},
    });
}

TEST(ProCamConverter, ReadsNoMoreThanTheRecordCapacityAndSaysWhereItStopped)
{
    std::string code(99999, '\n');
    code += "G90\nG91\n";
    EXPECT_EQ(ConvertProCamText(code), "G90\n");
    EXPECT_EQ(ConvertProCamCode(code).firstLineBeyond, 100001u);
    EXPECT_EQ(ConvertProCamCode(code + "\n\n").firstLineBeyond, 100001u);
    // Only blanks, tabs and line ends follow the last line read, so nothing is lost and the result
    // is 0.
    EXPECT_EQ(ConvertProCamCode(std::string(99999, '\n') + "G90\n \t\r\n\n").firstLineBeyond, 0u);
    EXPECT_EQ(ConvertProCamCode("M45\n" + code).firstLineBeyond, 0u);
}

TEST(ProCamConverter, ReportsWhatTheWritingPassPassedOver)
{
    // Flattens each report item to one string, with a leading "! " for a problem, so that order,
    // text, value and problem flag are compared together.
    const auto items = [](std::string_view code) {
        std::vector<std::string> lines;
        for (const ReportItem& item : ConvertProCamCode(code).report.items) {
            lines.push_back((item.problem ? "! " : "") + item.item + " = " + item.value);
        }
        return lines;
    };
    EXPECT_EQ(items(ReadFixture("procam_tools.txt")),
              (std::vector<std::string>{"lines = 25", "statements = 22", "! left out undefined tool T9 = 1",
                                        "! left out tool number T120 = 2",
                                        "! left out G00 without X and Y = 1"}));
    // The three statements are G90, the hole on the T-3 line and M30. The line count includes the
    // line after M45, and the two G1 lines share one item. Items are grouped by kind, not by place
    // in the code: T4 is listed before T-3 although it comes later. Ending at M45 is reported but
    // is no problem.
    EXPECT_EQ(items("G90\nG1 X5\nG92 X1\nG1 Y2\nT-3 X1\nT4\nM8\nM30\nG00 X1 Y1 M45\nG00 X2 Y2\n"),
              (std::vector<std::string>{"lines = 10", "statements = 3", "! left out G1 = 2", "! left out G92 = 1",
                                        "! left out undefined tool T4 = 1", "! left out tool number T-3 = 1",
                                        "! left out G00 without X and Y = 1", "ended at M45 = line 9"}));
    EXPECT_FALSE(ConvertProCamCode(ReadFixture("procam_patterns.txt")).report.HasProblems());
}

// Whole files show what is carried from line to line: the second G01 of the patterns starts at
// X400.00 Y50.00, exactly where the first one ended.
TEST(ProCamConverter, ConvertsCodeFiles)
{
    ExpectPrograms({
        {"tools and holes", ReadFixture("procam_tools.txt"),
         "G90\nT3 D5.00\nG00 X100.00Y50.00 M80\nG00 X150.00Y50.00 M80\nG00 Y25.00 M80\n"
         "T4 U10.00 V10.00 " + Gbk("内圆角形状,用矩形代替") + "\nG00 X10.00Y10.00 M80\n"
         "T5 U10.00 V6.00\nG00 X20.50Y10.00 M80\nT6 U12.00 V8.00\nG00 X30.00Y-10.25 M80\n"
         "T7 D4.00 " + Gbk("双半圆形状,用圆代替") + "\nG00 X40.00 M80\n"
         "T8 D3.00 " + Gbk("半圆型状,用圆代替") + "\nG00 X50.00 M80\n"
         "T10 D2.50 " + Gbk("模具形状不识别,用圆代替") + "\nG00 X60.00 M80\n"
         "T3 D5.00\nG00 X70.00Y70.00 M80\nG00 X80.00Y80.00 M80\nG00 X90.00Y90.00 M80\nM30\n"},
        {"patterns", ReadFixture("procam_patterns.txt"),
         "G90\n% X10.00 Y20.00\nT2 D6.50\nG00 X100.00 Y150.00\nG03 I0.00 J-50.00 L6\n"
         "G00 X240.00 Y100.00\nG03 A90.00 I-40.00 J0.00 S10.00\n"
         "G00 X160.00 Y100.00\nG02 A90.00 I40.00 J0.00 S10.00\n"
         "G00 X300.00 Y50.00\nG01 X400.00 Y50.00 S12.50\nG00 X400.00 Y50.00\nG01 X400.00 Y100.00 S10.00\n"
         "G00 X400.00 Y300.000\nG00 X420.00\nG00 Y310.000\nG00 Y320.000\nG00 X500.00Y100.00 M80\n"
         "G60 U40.00 V40.00 L5 K3\nG05 U1500\nG91\nG00 X10.00 M80\nG90\n"},
    });
}

} // namespace
} // namespace vantor
