/*
 * Checks CCovert::ExpandProgram, which turns source rows into numbered canonical lines with modes,
 * loops and calls already resolved. Tables of cases pair the source rows with the exact text
 * expected, and one helper runs those that must succeed, asking for a result of 1 and no message.
 * Refusals run in a loop of their own, which wants a result of 0, one error message and a known
 * number of lines already written. Numbers in the output count source rows from 0, while the
 * messages count them from 1.
 */
#include "language/covert.h"
#include "platform/testing/recording_prompter.h"
#include "statement_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using testing::Listing;
using testing::TableOf;

struct ExpansionCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;  // "number\ttext" per canonical line
};

void ExpectExpansion(const ExpansionCase& c)
{
    RecordingPrompter prompter;
    LineList lines;
    EXPECT_EQ(CCovert::ExpandProgram(TableOf(c.lines), lines, prompter), 1) << c.name;
    EXPECT_EQ(Listing(lines), c.expected) << c.name;
    EXPECT_TRUE(prompter.Messages().empty()) << c.name;
}

TEST(ExpandProgram, WritesEachStatementForm)
{
    // Words left out of a move keep the current point: after G0X10Y5, G0Y7 still writes A10.
    // Matrix angles become radians within one turn, so A390 is 390 - 360 = 30 degrees, or
    // 0.523599, while B-90 keeps its sign as -1.570796. The G12 angle stays in degrees. The % row
    // leaves the current point alone, which is why the G92 after it still ends in A3 B4.
    const ExpansionCase cases[] = {
        {"rapid moves with H and M80", {"G0X10Y5H20", "G0Y7M80"},
         "0\tG00A10.000000B5.000000H20\n1\tG00A10.000000B7.000000M80"},
        {"line by count", {"G1X10L4"}, "0\tG01X0.000000Y0.000000A10.000000B0.000000L4"},
        {"line by its own step", {"G1X10S2"}, "0\tG01X0.000000Y0.000000A10.000000B0.000000S2.000000 "},
        {"line by step in force", {"S2.5", "G0X1", "G1Y10"},
         "1\tG00A1.000000B0.000000\n2\tG01X1.000000Y0.000000A1.000000B10.000000S2.500000 "},
        {"dwell and pause", {"G0X1Y2", "G4P500", "M00"},
         "0\tG00A1.000000B2.000000\n1\tG04 A1.000000 B2.000000 P500 \n2\tG04 A1.000000 B2.000000 P0 "},
        {"repositioning", {"G5V-300"}, "0\tG05 A0.000000 B0.000000 U0.000000 V-300.000000 P0 "},
        {"outputs and inputs", {"G6P9", "G7P9", "G8P3", "G9P4"},
         "0\tG06 A0.000000 B0.000000 P9 \n1\tG07 A0.000000 B0.000000 P9 \n"
         "2\tG08 A0.000000 B0.000000 P3 \n3\tG09 A0.000000 B0.000000 P4 "},
        {"matrix in radians", {"M61U100V50L5K3A30B120R0I0J0"},
         "0\tG61 X0.000000 Y0.000000 U100.000000 V50.000000 L5 K3 A0.523599 B2.094395 R0 I0 J0"},
        {"matrix angle above a turn", {"M60U1V1L2K2A390B-90R1.5I2J3"},
         "0\tG60 X0.000000 Y0.000000 U1.000000 V1.000000 L2 K2 A0.523599 B-1.570796 R1.5 I2 J3"},
        {"square hole in degrees", {"G0X5", "M12U10V8L1K1A2B90"},
         "0\tG00A5.000000B0.000000\n1\tG12 X5.000000 Y0.000000 U10.000000 V8.000000 L1 K1 A2.000000 B90.000000"},
        {"plain codes", {"M10", "M11", "M20", "M21", "G25"}, "0\tM10\n1\tM11\n2\tM20\n3\tM21\n4\tG25"},
        {"tools", {"T3D10.0000000000000000", "T4U10.000000V5.0000000000000000A15"},
         "0\tT3 D10.000000\n1\tT4 U10.000000 V5.000000 A15.000000"},
        {"start point and set coordinates", {"G0X3Y4", "%X10Y20", "G92X1Y2"},
         "0\tG00A3.000000B4.000000\n1\t% X10.000000 Y20.000000\n2\tG92X1.000000Y2.000000A3.000000B4.000000"},
    };
    for (const ExpansionCase& c : cases) ExpectExpansion(c);
}

TEST(ExpandProgram, ResolvesModesAndArcs)
{
    // Both directions come out as G02, with A the start angle seen from the centre and B the
    // sweep, positive for clockwise. For G2A90I10 from 0,0 the centre is 10,0, A is π and B is
    // π/2, so the arc ends at angle π/2, the point 10,10. The bare G0 after an arc writes the
    // current point and so shows where the arc left it.
    const ExpansionCase cases[] = {
        {"incremental moves", {"G91", "G0X10Y5", "G0X10Y5"},
         "1\tG00A10.000000B5.000000\n2\tG00A20.000000B10.000000"},
        {"back to absolute", {"G91", "G0X10", "G90", "G0Y3"}, "1\tG00A10.000000B0.000000\n3\tG00A10.000000B3.000000"},
        {"clockwise arc by angle", {"G2A90I10L3", "G0"},
         "0\tG02X10.000000Y0.000000A3.141593B1.570796R10.000000L3\n1\tG00A10.000000B10.000000"},
        {"counter-clockwise arc by angle", {"G3A90I10L3", "G0"},
         "0\tG02X10.000000Y0.000000A3.141593B-1.570796R10.000000L3\n1\tG00A10.000000B-10.000000"},
        {"full circle", {"G2I10L8"}, "0\tG02X10.000000Y0.000000A3.141593B6.283185R10.000000L8"},
        {"arc to an end point", {"G3X20Y0I10S5", "G0"},
         "0\tG02X10.000000Y0.000000A3.141593B-3.141593R10.000000S5.000000 \n1\tG00A20.000000B0.000000"},
        {"arc centre relative to current point", {"G0X5Y5", "G2I0J-5L4"},
         "0\tG00A5.000000B5.000000\n1\tG02X5.000000Y0.000000A1.570796B6.283185R5.000000L4"},
    };
    for (const ExpansionCase& c : cases) ExpectExpansion(c);
}

TEST(ExpandProgram, UnrollsLoopsAndCalls)
{
    // Repeated rows keep their own number, so the expected lists show the order of execution. L is
    // the total number of passes: nested loops of 2 and 2 run the inner row four times. An O row
    // reached in sequence writes an empty line, but one entered through M98 writes nothing. A call
    // repeats only on reaching M99, hence the single line for L3 when the program ends first.
    const ExpansionCase cases[] = {
        {"loop of three", {"G91", "G78", "G0X5", "G79L3"},
         "2\tG00A5.000000B0.000000\n2\tG00A10.000000B0.000000\n2\tG00A15.000000B0.000000"},
        {"nested loops", {"G91", "G78", "G0X1", "G78", "G0Y1", "G79L2", "G79L2"},
         "2\tG00A1.000000B0.000000\n4\tG00A1.000000B1.000000\n4\tG00A1.000000B2.000000\n"
         "2\tG00A2.000000B2.000000\n4\tG00A2.000000B3.000000\n4\tG00A2.000000B4.000000"},
        {"call twice then end", {"M98P1L2", "M02", "O1", "G0X1", "M99"},
         "3\tG00A1.000000B0.000000\n3\tG00A1.000000B0.000000"},
        {"call returns to the row after it", {"G91", "M98P7L1", "G0Y1", "M02", "O7", "G0X2", "M99"},
         "5\tG00A2.000000B0.000000\n2\tG00A2.000000B1.000000"},
        {"loop inside a called subprogram", {"G91", "M98P1L2", "M30", "O1", "G78", "G0X1", "G79L2", "M99"},
         "5\tG00A1.000000B0.000000\n5\tG00A2.000000B0.000000\n5\tG00A3.000000B0.000000\n5\tG00A4.000000B0.000000"},
        {"return without a call ends the program", {"O1", "G0X1", "M99", "G0X2", "M02"}, "0\t\n1\tG00A1.000000B0.000000"},
        {"subprogram without return runs to the end", {"M98P1L3", "M02", "O1", "G0X1"}, "3\tG00A1.000000B0.000000"},
        {"ten calls deep", {"M98P1L1", "M02", "O1", "M98P2L1", "M99", "O2", "M98P3L1", "M99", "O3", "M98P4L1", "M99",
                            "O4", "M98P5L1", "M99", "O5", "M98P6L1", "M99", "O6", "M98P7L1", "M99", "O7", "M98P8L1",
                            "M99", "O8", "M98P9L1", "M99", "O9", "M98P10L1", "M99", "O10", "G0X1", "M99"},
         "30\tG00A1.000000B0.000000"},
    };
    for (const ExpansionCase& c : cases) ExpectExpansion(c);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    ExpansionLimits limits;
    std::string message;
    // Lines written before the refusal stay in the list; direct recursion leaves the one from
    // G0X1.
    std::size_t linesWritten;
};

TEST(ExpandProgram, RefusesWhatWouldNotEndOrFit)
{
    // One level more than the ten nested calls that must succeed, so the two cases pin the limit
    // from both sides.
    const std::vector<std::string> elevenDeep = {
        "M98P1L1", "M02", "O1", "M98P2L1", "M99", "O2", "M98P3L1", "M99", "O3", "M98P4L1", "M99", "O4",
        "M98P5L1", "M99", "O5", "M98P6L1", "M99", "O6", "M98P7L1", "M99", "O7", "M98P8L1", "M99", "O8",
        "M98P9L1", "M99", "O9", "M98P10L1", "M99", "O10", "M98P11L1", "M99", "O11", "G0X1", "M99"};
    // The refused arc starts at 1,0 around 10,0 with radius 9, but its end point lies about 10.01
    // from that centre. The loop case opens one loop in the main program and ten in the
    // subprogram, so the depth has to carry through a call. In the last case the body writes no
    // line, which leaves only the limit of 1000 statements to stop it.
    const RefusalCase cases[] = {
        {"arc end point off its circle", {"G0X1", "G2X20Y0.5I9L3"}, {}, "第2行圆的起点和终点不在同一圆弧上", 1},
        {"direct recursion", {"M98P1L1", "M02", "O1", "G0X1", "M98P1L1", "M99"}, {}, "不能出现递归调用", 1},
        {"indirect recursion", {"M98P1L1", "M02", "O1", "M98P2L1", "M99", "O2", "M98P1L1", "M99"}, {},
         "不能出现递归调用", 0},
        {"eleven calls open", elevenDeep, {}, "子程序调用不能超过10级", 0},
        {"eleven loops open through a call",
         {"G78", "M98P1L1", "G79L2", "M02", "O1", "G78", "G78", "G78", "G78", "G78", "G78", "G78", "G78", "G78", "G78",
          "G0X1", "G79L2", "G79L2", "G79L2", "G79L2", "G79L2", "G79L2", "G79L2", "G79L2", "G79L2", "G79L2", "M99"},
         {}, "G78 G79循环嵌套大于10级", 0},
        {"too many canonical lines", {"G78", "G0X1", "G79L100"}, {5, 1000}, "第2行展开后的程序超过5行,程序过大", 5},
        {"negative count never runs out", {"G78", "S5", "G79L4294967295"}, {5, 1000},
         "第3行展开时执行的语句超过1000条,程序过大", 0},
    };
    for (const RefusalCase& c : cases) {
        RecordingPrompter prompter;
        LineList lines;
        EXPECT_EQ(CCovert::ExpandProgram(TableOf(c.lines), lines, prompter, c.limits), 0) << c.name;
        EXPECT_EQ(lines.size(), c.linesWritten) << c.name;
        const auto messages = prompter.Messages();
        // ASSERT, because messages[0] must exist below; a failure leaves the whole test and skips
        // the remaining cases.
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].text, c.message) << c.name;
        EXPECT_EQ(messages[0].caption, "错误提示") << c.name;
        EXPECT_EQ(messages[0].icon, MessageIcon::Error) << c.name;
    }
}

} // namespace
} // namespace vantor
