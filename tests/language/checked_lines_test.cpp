// The checked lines each statement writes, under absolute and incremental coordinates.
#include "language/program_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// One statement and the complete output it must produce. Cases share nothing, so a row can be
// added or moved freely as long as its name stays unique, since the name becomes part of the
// test's name.
struct CheckedLinesCase {
    const char* name;
    const char* line;
    // Empty means the line is accepted but writes nothing, as for "G02 L4". That differs from
    // {"G91", "G90"}, which a hole circle statement with P0 yields: the wrapping is written with
    // nothing between.
    std::vector<std::string> expected;
    // 1 is absolute, 0 incremental. It comes last so that rows can omit it. Under 1, "G0 U5 V6"
    // becomes G91, G0X5Y6, G90, so that the program is back in absolute mode afterwards; under 0
    // the middle line stands alone.
    int absoluteMode = 1;
};

class CheckedLines : public testing::TestWithParam<CheckedLinesCase> {};

// Runs one row on a checker of its own, so neither the mode nor checked lines can leak from one
// case into the next. CheckLine appends to CheckedLines, whose texts are then gathered and
// compared as a whole.
TEST_P(CheckedLines, WritesTheFixedForm)
{
    const CheckedLinesCase& c = GetParam();
    CConJud checker;
    // Set directly instead of by checking a "G91" line first, which would add its own entry to
    // CheckedLines and spoil the comparison.
    checker.AbsoluteMode = c.absoluteMode;
    // A refused line ends the test here and shows the checker's own explanation. The 5 is an
    // arbitrary line number that the loop below looks for again.
    ASSERT_EQ(checker.CheckLine(c.line, 5), 0) << checker.Caption << "\n" << checker.Message;
    std::vector<std::string> texts;
    for (const CStrArray& checked : checker.CheckedLines) {
        // Every line generated from a statement carries the number of its source line, including
        // added G91 and G90 lines and the expansion of a hole circle.
        EXPECT_EQ(checked.Number, 5);
        texts.push_back(checked.Text);
    }
    // Compared as text, not as numbers: "X10" and "X10.000000" differ here, which pins where a
    // value is copied as written and where it is reformatted.
    EXPECT_EQ(texts, c.expected);
}

// Expected first line of three matrix cases. It shows the defaults for words left out: A0, B90,
// R0, I0 and J0. B is printed with sixteen decimals, the other reals with six. It must stay above
// kCases, which copies it during start-up in order of definition.
const std::string kMatrix61 = "M61U100.000000V50.000000L5K3A0.000000B90.0000000000000000R0.000000I0J0";

// Worked values: in "G10 U5 V0 L4" four holes have three gaps, giving X15. The arc "G02 I10 U10
// V10" runs from (0,0) to (10,10) around (10,0), 90 degrees clockwise, so G03 needs 270. Matrix
// "G61 U100 L5 K4" has 25 between columns; its even last row ends half a gap in, at X12.5, while
// G62 ends at -12.5 and G60 at 0. G63 loses a hole per row: with L2 K5 the second row is the last,
// at Y 50/4 = 12.5. "G66 I10 R5 P2 Q4 L6" grows radius 10 to 15 and holes 6 to 10.
const CheckedLinesCase kCases[] = {
    // Lines that hold no statement.
    {"EmptyLine", "", {}},
    {"BlanksOnly", "  \t ", {}},
    {"ChineseOnly", "\xd7\xea\xbf\xd7", {}},
    {"OnlyN", "N10", {}},
    {"BracketsSkippedAroundValue", "X(10)", {}},
    {"DoublePercentIgnored", "%% X1 Y2", {}},

    // Rapid moves.
    {"RapidAbsolute", "G00 X5 Y-2 H3", {"G0X5Y-2H3"}},
    {"RapidFIsH", "G00 X10 F2", {"G0X10H2"}},
    {"RapidWithMark", "G00 X5 M80", {"G0X5M80"}},
    {"RapidIncrementalWrapped", "G0 U5 V6", {"G91", "G0X5Y6", "G90"}},
    {"RapidIncrementalUnderG91", "G0 U5 V6", {"G0X5Y6"}, 0},
    {"RapidMarkOnlyWrapped", "G00 M80", {"G91", "G0M80", "G90"}},
    {"RapidWithoutWordsIgnored", "G00", {}},

    // Drilling lines.
    {"LineAbsolute", "G01 X10 Y5", {"G1X10Y5"}},
    {"LineLowerCaseAndSpaces", "g01 x10.5 y-3 l4", {"G1X10.5Y-3L4"}},
    {"LineCodeWithoutLeadingZero", "G1X5", {"G1X5"}},
    {"LineValueKeptAsWritten", "G01 X1*5 Y 1 0 S2", {"G1X1*5Y10S2"}},
    {"LineIncrementalWrapped", "G01 U10 L3", {"G91", "G1X10L3", "G90"}},
    {"LineIncrementalUnderG91", "G01 U10 L3", {"G1X10L3"}, 0},
    {"LineStepOnlyIsIncrementalForm", "G01 S5", {"G91", "G1S5", "G90"}},
    {"LineWithoutWordsIgnored", "G01", {}},

    // Drilling arcs.
    {"ArcEndPointAndCentre", "G02 X10 Y10 I5 J5 S2", {"G2X10Y10I5J5S2"}},
    {"ArcAngleAndCount", "G03 A90 I-5 L4", {"G3A90I-5L4"}},
    {"ArcIncrementalHalfCircle", "G02 I10 U20", {"G2A180.0000000000000000I10"}},
    {"ArcIncrementalClockwiseQuarter", "G02 I10 U10 V10", {"G2A90.0000000000000000I10"}},
    {"ArcIncrementalCounterClockwise", "G03 I10 U10 V10", {"G3A270.0000000000000000I10"}},
    {"ArcEndAtStartIsFullCircle", "G02 I10 U0 V0", {"G2A0.0000000000000000I10"}},
    {"ArcEndWithinTolerance", "G02 I10 U0.00001", {"G2A0.0000000000000000I10"}},
    {"ArcIncrementalIsNotWrapped", "G03 I10 U10 V10 L4", {"G3A270.0000000000000000I10L4"}},
    {"ArcSweepFromAngleStep", "G02 D10 L4", {"G2A40"}},
    {"ArcCountAloneIgnored", "G02 L4", {}},

    // Pauses.
    {"PauseMilliseconds", "G04 P500", {"G4P500"}},
    {"PauseSeconds", "G04 H2", {"G4P2000"}},
    {"PauseFractionalSeconds", "G04 H2.5", {"G4P2500"}},
    {"PauseFIsH", "G4 F3", {"G4P3000"}},
    {"PauseLongAsWholeMilliseconds", "G04 H1000", {"G4P1000000"}},
    {"PauseNegativeLongAsWholeMilliseconds", "G04 H-1000", {"G4P-1000000"}},
    {"PauseTinyAsWholeMilliseconds", "G04 H0.00000001", {"G4P0"}},

    // Repositioning, outputs and inputs.
    {"RepositionAlongX", "G05 U100", {"G5U100"}},
    {"RepositionAlongY", "G05 V-20", {"G5V-20"}},
    {"OutputOnLowest", "G06 P9", {"G6P9"}},
    {"OutputOffHighest", "G07 P16", {"G7P16"}},
    {"InputActive", "G08 P3", {"G8P3"}},
    {"InputInactive", "G09 P3", {"G9P3"}},

    // Hole rows.
    {"HoleRowBySpacingUV", "G10 U5 V0 L4", {"G91", "G1X15.000000Y0.000000L4", "G90"}},
    {"HoleRowBySpacingIJ", "G11 I5 J0 L4", {"G91", "G1X15.000000Y0.000000L4", "G90"}},
    {"HoleRowUnderG91", "G10 U2.5 V-1 L3", {"G1X5.000000Y-2.000000L3"}, 0},

    // Square holes.
    {"SquareHoleDefaults", "G12 U5 V5", {"M12U5.000000V5.000000L1K1A0.000000B90.0000000000000000"}},
    {"SquareHoleM12", "M12 U5 V6 A1 B45", {"M12U5.000000V6.000000L1K1A1.000000B45.0000000000000000"}},
    {"SquareHolePercentAsCode", "% G12 U5 V5", {"%U5.000000V5.000000L1K1A0.000000B90.0000000000000000"}},

    // Return to the start point.
    {"ReturnToStart", "G25", {"G25"}},
    {"ReturnToStartIgnoresMoves", "G25 X5 Y3", {"G25"}},

    // Matrices and the move to their last hole.
    {"MatrixOddRows", "G61 U100 V50 L5 K3", {kMatrix61, "G91", "G00X100Y50", "G90"}},
    {"MatrixOddRowsUnderG91", "G61 U100 V50 L5 K3", {kMatrix61, "G00X100Y50"}, 0},
    {"MatrixEvenRows",
     "G61 U100 V50 L5 K4",
     {"M61U100.000000V50.000000L5K4A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X12.5Y50", "G90"}},
    {"MatrixRotatedHasNoMove",
     "G61 U100 V50 L5 K3 A30",
     {"M61U100.000000V50.000000L5K3A30.000000B90.0000000000000000R0.000000I0J0"}},
    {"MatrixColumnsWrittenAs90.0HasNoMove",
     "G61 U10 V10 L3 K3 B90.0",
     {"M61U10.000000V10.000000L3K3A0.000000B90.0000000000000000R0.000000I0J0"}},
    {"MatrixMCodeStaysAtStart", "M61 U100 V50 L5 K3", {kMatrix61}},
    {"MatrixIJRoundedToWhole",
     "G61 U100 V50 L5 K3 I2.5 J-1.5 R3",
     {"M61U100.000000V50.000000L5K3A0.000000B90.0000000000000000R3.000000I2J-2", "G91", "G00X100Y50", "G90"}},
    {"MatrixPercentAsCode",
     "% G61 U10 V10 L3 K3",
     {"%U10.000000V10.000000L3K3A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X10Y10", "G90"}},
    {"MatrixG60KeepsItsCodeWithPercent",
     "% G60 U10 V10 L3 K3",
     {"M60U10.000000V10.000000L3K3A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X10Y10", "G90"}},
    {"MatrixG60EvenRows",
     "G60 U100 V50 L5 K4",
     {"M60U100.000000V50.000000L5K4A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X0Y50", "G90"}},
    {"MatrixG60SingleColumn",
     "G60 U100 V50 L1 K4",
     {"M60U100.000000V50.000000L1K4A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X0Y50", "G90"}},
    {"MatrixMCodeSingleColumn",
     "M61 U100 V50 L1 K4",
     {"M61U100.000000V50.000000L1K4A0.000000B90.0000000000000000R0.000000I0J0"}},
    {"MatrixG62EvenRows",
     "G62 U100 V50 L5 K4",
     {"M62U100.000000V50.000000L5K4A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X-12.5Y50", "G90"}},
    {"MatrixG63Triangle",
     "G63 U100 V50 L4 K3",
     {"M63U100.000000V50.000000L4K3A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X66.6667Y50", "G90"}},
    {"MatrixG63RunsOutOfHoles",
     "G63 U10 V50 L2 K5",
     {"M63U10.000000V50.000000L2K5A0.000000B90.0000000000000000R0.000000I0J0", "G91", "G00X5Y12.5", "G90"}},

    // Hole circles and hole arcs.
    {"HoleCirclesClockwise",
     "G66 I10 J0 R5 P2 Q4 L6",
     {"G91", "G2I10J0L6", "G0X-5Y-0", "G2I15J0L10", "G90"}},
    {"HoleCirclesUnderG91", "G66 I10 J0 R5 P2 Q4 L6", {"G2I10J0L6", "G0X-5Y-0", "G2I15J0L10"}, 0},
    {"HoleCirclesAroundCurrentPoint", "G67 I0 J0 R2 P2 Q1 L3", {"G91", "G3I0J0L3", "G0X-2Y-0", "G3I2J0L4", "G90"}},
    {"HoleCirclesMCode", "M66 I0 J-4 R2 P2 Q1 L3", {"G91", "G2I0J-4L3", "G0X-0Y2", "G2I0J-6L4", "G90"}},
    {"HoleCirclesNoneWhenCountZero", "G66 I10 J0 R5 P0 Q4 L6", {"G91", "G90"}},
    {"HoleCirclesHoleCountWraps",
     "G66 I1 J0 R1 P2 Q2147483647 L1",
     {"G91", "G2I1J0L1", "G0X-1Y-0", "G2I2J0L-2147483648", "G90"}},
    {"HoleArcsClockwiseFirst",
     "G68 I10 J0 R5 D90 P3 Q4 L6",
     {"G91", "G2A90.000000I10.000000J0.000000L6", "G0X-0.000000Y5.0000000000000000",
      "G3A90.000000I0.000000J-15.000000L10", "G0X-5.000000Y-0.0000000000000006",
      "G2A90.000000I20.000000J0.000000L14", "G90"}},
    {"HoleArcsCounterClockwiseFirst",
     "G69 I0 J10 R2 D45 P2 Q1 L3",
     {"G91", "G3A45.000000I-0.000000J10.000000L3", "G0X1.414214Y-1.4142135623730949",
      "G2A45.000000I-8.485281J8.485281L4", "G90"}},
    {"HoleArcsMCode", "M68 I3 J4 R1 D30 P1 Q0 L2", {"G91", "G2A30.000000I3.000000J4.000000L2", "G90"}},

    // Loops, modes, coordinates.
    {"LoopStart", "G78", {"G78"}},
    {"LoopEnd", "G79 L3", {"G79L3"}},
    {"LoopEndCountAsWhole", "G79 L2.5", {"G79L2"}},
    {"LoopEndPercentIgnored", "G79 L3 %", {"G79L3"}},
    {"Absolute", "G90", {"G90"}, 0},
    {"Incremental", "G91", {"G91"}},
    {"SetCoordinatesDefaults", "G92", {"G92X0Y0"}},
    {"SetCoordinatesX", "G92 X5", {"G92X5Y0"}},
    {"SetCoordinatesBoth", "G92 X5 Y-1.5", {"G92X5Y-1.5"}},

    // M codes.
    {"ProgramPause", "M0", {"M00"}},
    {"ProgramEnd", "M02", {"M02"}},
    {"ProgramEndM30", "M30", {"M02"}},
    {"Clamp", "M10", {"M10"}},
    {"Release", "M11", {"M11"}},
    {"ModeM20", "M20", {"M20"}},
    {"ModeM21", "M21", {"M21"}},
    {"MarkAloneWritesNothing", "M80", {}},
    {"Call", "M98 P12 L2", {"M98 P 12 L 2"}},
    {"CallTextsAsWritten", "M98 P012 L1*2", {"M98 P 012 L 1*2"}},
    {"SubprogramEnd", "M99", {"M99"}},

    // Lines without G and M.
    {"Step", "S5", {"S5"}},
    {"SubprogramStart", "O12", {"O12"}},
    {"StartPoint", "% X10 Y20", {"%X10Y20"}},
    {"RoundTool", "T3 D10", {"T3D10.0000000000000000"}},
    {"SquareTool", "T3 U10 V5", {"T3U10.000000V5.0000000000000000A0"}},
    {"SquareToolTurned", "T3 U10 V5 A45", {"T3U10.000000V5.0000000000000000A45"}},
};

// Names each test after its row instead of its index, so inserting a row does not rename the tests
// below it.
INSTANTIATE_TEST_SUITE_P(Statements, CheckedLines, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CheckedLinesCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // GoogleTest rejects a parameter name containing a period, and
                                 // "MatrixColumnsWrittenAs90.0HasNoMove" has one; it runs as
                                 // "MatrixColumnsWrittenAs90_0HasNoMove". Other punctuation or
                                 // blanks are not replaced, so row names must keep to letters,
                                 // digits, underscores and periods.
                                 c = (c == '.') ? '_' : c;
                             }
                             return name;
                         });

} // namespace
} // namespace vantor
