// Drilling lines, drilling arcs, square holes and hole matrices, from canonical lines.
#include "tests/language/compiler_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using testing::CompilerFixture;
using Strings = std::vector<std::string>;

// Positions are compared in order, so a case fixes the path of the machine as well as the set of
// holes. Messages default to none, which makes a case that leaves them out also check that nothing
// was reported.
struct PatternCase {
    const char* name;
    int dividedMode;
    Strings lines;
    Strings positions;  // "X,Y,Drill" in pulses (100 per mm)
    Strings messages = {};
};

// The parameterized suites run under a prefix such as DrillingLines/HolePatterns, which keeps them
// apart from the plain TEST(HolePatterns, ...) tests further down. Case names become part of the
// test names, so gtest needs them unique within a group and made of letters, digits and
// underscores.
class HolePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(HolePatterns, MakeTheseSteps)
{
    const PatternCase& c = GetParam();
    CompilerFixture fixture;
    // Set before Compile, since the spacing mode decides how the lines are turned into steps.
    fixture.values.DividedMode = c.dividedMode;
    fixture.Compile(c.lines);
    EXPECT_EQ(fixture.Positions(), c.positions);
    EXPECT_EQ(fixture.MessageTexts(), c.messages);
}

// Divided mode fits whole gaps into each line and drills both ends. When the step does not fit, a
// line gets one gap more and the spacing shrinks: 10 mm at step 3 becomes 4 gaps of 2.5 mm, or 5
// holes. At 9 mm the step fits exactly and 3 gaps remain.
constexpr int kDivided = 1;
// Pitch mode keeps the exact step and carries what is left of one segment into the next. With step
// 3, a 5 mm segment drills at 0 and 3 and has 2 mm left, so after the corner the next hole comes 1
// mm along, at 500,100, and another at 500,400.
constexpr int kPitch = 0;

// A line whose first hole falls on the preceding G00 point turns that step into the hole, so 0,0
// appears once with Drill 1. The T0 step at the same place is not merged and keeps its own 0,0,0
// entry. With L the gap is the length over L - 1: 9 mm with L4 gives 3 mm. L1 has no gap to
// compute and drills the start alone, while L0 or a zero step drills nothing.
INSTANTIATE_TEST_SUITE_P(
    DrillingLines, HolePatterns,
    ::testing::Values(
        PatternCase{"DividedRaisesCountAndMergesStart", kDivided,
                    {"G00A0.000000B0.000000", "G01X0.000000Y0.000000A10.000000B0.000000S3.000000 "},
                    {"0,0,1", "250,0,1", "500,0,1", "750,0,1", "1000,0,1"}},
        PatternCase{"DividedExactMultiple", kDivided, {"G01X0.000000Y0.000000A9.000000B0.000000S3.000000 "},
                    {"0,0,1", "300,0,1", "600,0,1", "900,0,1"}},
        PatternCase{"DividedZeroStepMakesNothing", kDivided, {"G01X0.000000Y0.000000A9.000000B0.000000S0.000000 "}, {}},
        PatternCase{"PitchKeepsEvenPitchAcrossCorner", kPitch,
                    {"G00A0.000000B0.000000", "G01X0.000000Y0.000000A5.000000B0.000000S3.000000 ",
                     "G01X5.000000Y0.000000A5.000000B5.000000S3.000000 "},
                    {"0,0,1", "300,0,1", "500,100,1", "500,400,1"}},
        PatternCase{"PitchShortFirstSegmentDrillsStart", kPitch, {"G01X0.000000Y0.000000A2.000000B0.000000S3.000000 "},
                    {"0,0,1"}},
        PatternCase{"PitchShortSegmentAfterHoleDrillsNothing", kPitch,
                    {"G00A0.000000B0.000000M80", "G01X0.000000Y0.000000A2.000000B0.000000S3.000000 "}, {"0,0,1"}},
        PatternCase{"CountFormEvenlySpaced", kDivided, {"G01X0.000000Y0.000000A9.000000B0.000000L4"},
                    {"0,0,1", "300,0,1", "600,0,1", "900,0,1"}},
        PatternCase{"CountFormMergesWithHoleAtStart", kDivided,
                    {"G00A0.000000B0.000000", "G01X0.000000Y0.000000A9.000000B0.000000L2"}, {"0,0,1", "900,0,1"}},
        PatternCase{"CountFormDoesNotMergeWithPrompt", kDivided,
                    {"T0 D6.000000", "G01X0.000000Y0.000000A9.000000B0.000000L2"}, {"0,0,0", "0,0,1", "900,0,1"}},
        PatternCase{"OneHoleLineMarksLastStepAtStart", kDivided,
                    {"G00A0.000000B0.000000", "G01X0.000000Y0.000000A9.000000B0.000000L1"}, {"0,0,1"}},
        PatternCase{"OneHoleLineElsewhereDrillsStart", kDivided,
                    {"G00A5.000000B5.000000", "G01X0.000000Y0.000000A9.000000B0.000000L1"}, {"500,500,0", "0,0,1"}},
        PatternCase{"ZeroCountMakesNothing", kDivided, {"G01X0.000000Y0.000000A9.000000B0.000000L0"}, {}},
        // A hole is never merged into an output, wait, return, clamp or repositioning step: the
        // executor drills only at ordinary points.
        PatternCase{"DividedDoesNotMergeWithOutputStep", kDivided,
                    {"G06 A1.000000 B1.000000 P3 ", "G01X1.000000Y1.000000A9.000000B1.000000S4.000000 "},
                    {"100,100,0", "100,100,1", "500,100,1", "900,100,1"}},
        PatternCase{"CountFormDoesNotMergeWithWaitStep", kDivided,
                    {"G08 A1.000000 B1.000000 P2 ", "G01X1.000000Y1.000000A9.000000B1.000000L2"},
                    {"100,100,0", "100,100,1", "900,100,1"}},
        PatternCase{"OneHoleLineDoesNotMergeWithReturnToStart", kDivided,
                    {"G00A1.000000B1.000000", "G25", "G01X0.000000Y0.000000A9.000000B0.000000L1"},
                    {"100,100,0", "0,0,0", "0,0,1"}},
        PatternCase{"PitchDoesNotMergeWithClampStep", kPitch,
                    {"G00A0.000000B0.000000", "M10", "G01X0.000000Y0.000000A6.000000B0.000000S3.000000 "},
                    {"0,0,0", "0,0,0", "0,0,1", "300,0,1", "600,0,1"}},
        PatternCase{"ZeroLengthLineAfterRepositioningMakesItsOwnHole", kDivided,
                    {"G05 A0.000000 B0.000000 U100.000000 V0.000000 P0 ",
                     "G01X0.000000Y0.000000A0.000000B0.000000S3.000000 "},
                    {"0,0,0", "0,0,1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A full circle divides by the count, 360 / 6 = 60 degrees, because its end is its start; an open
// arc divides by one less, 90 / 2 = 45. By step, the quarter of radius 10 is 15.708 mm and step 5
// gives three gaps of 30 degrees, not the four a line would get. In pitch mode the first hole
// comes 5 / 10 = 0.5 radian along, at 877,-479. Unlike a line, an arc merges only with a step that
// already drills, here one made by M80, and that step keeps its own position.
INSTANTIATE_TEST_SUITE_P(
    DrillingArcs, HolePatterns,
    ::testing::Values(
        PatternCase{"FullCircleDoesNotRepeatFirstHole", kDivided,
                    {"G02X0.000000Y0.000000A0.000000B6.283185R10.000000L6"},
                    {"1000,0,1", "500,-866,1", "-499,-866,1", "-999,0,1", "-500,866,1", "499,866,1"}},
        PatternCase{"ClockwiseQuarterByCount", kDivided, {"G02X0.000000Y0.000000A0.000000B1.570796R10.000000L3"},
                    {"1000,0,1", "707,-707,1", "0,-999,1"}},
        PatternCase{"DividedByStep", kDivided, {"G02X0.000000Y0.000000A0.000000B1.570796R10.000000S5.000000 "},
                    {"1000,0,1", "866,-499,1", "500,-866,1", "0,-999,1"}},
        PatternCase{"PitchStartsAfterFullPitch", kPitch,
                    {"G02X0.000000Y0.000000A0.000000B1.570796R10.000000S5.000000 "},
                    {"877,-479,1", "540,-841,1", "70,-997,1"}},
        PatternCase{"FirstHoleWithinOnePulseOfLastHoleMerges", kDivided,
                    {"G00A10.010000B0.010000M80", "G02X0.000000Y0.000000A0.000000B1.570796R10.000000L3"},
                    {"1001,1,1", "707,-707,1", "0,-999,1"}},
        PatternCase{"FirstHoleNextToNonDrillingStepDoesNotMerge", kDivided,
                    {"G00A10.000000B0.000000", "G02X0.000000Y0.000000A0.000000B1.570796R10.000000L2"},
                    {"1000,0,0", "1000,0,1", "0,-999,1"}},
        PatternCase{"SingleHoleArcOnExistingHoleMakesNothing", kDivided,
                    {"G00A10.000000B0.000000M80", "G02X0.000000Y0.000000A0.000000B1.570796R10.000000L1"},
                    {"1000,0,1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Compiling the tool line makes a step of its own, the 0,0,0 that opens the expected lists below.
// The tool is 10 by 10 mm, so punch centres stay 5 mm inside the opening and the first one lands
// on 500,500.
const char* const kSquareTool = "T1 U10.000000 V10.000000 A0.000000";

// Punches advance by at most the tool size less the overlap, 10 - 2 = 8 mm. On the 40 mm side the
// centres run from 5 to 25 in three gaps of 6.667, since 20 / 8 is 2.5 rounded up, and the corner
// at 35 starts the next side. At 20 mm wide, two columns at 5 and 15 cover the opening. At 10 mm
// it becomes a drilling line at the step in force, S10. An overlap of 10 would leave no advance
// and is refused.
INSTANTIATE_TEST_SUITE_P(
    SquareHoles, HolePatterns,
    ::testing::Values(
        PatternCase{"PunchedAroundOutline", kDivided,
                    {kSquareTool, "G12 X0.000000 Y0.000000 U40.000000 V30.000000 L1 K1 A2.000000 B0.000000"},
                    {"0,0,0", "500,500,1", "1166,500,1", "1833,500,1", "2500,500,1", "3500,500,1", "3500,1000,1",
                     "3500,1500,1", "3500,2500,1", "2833,2500,1", "2166,2500,1", "1500,2500,1", "500,2500,1",
                     "500,2000,1", "500,1500,1"}},
        PatternCase{"NarrowOpeningPunchesOnlyLongSides", kDivided,
                    {kSquareTool, "G12 X0.000000 Y0.000000 U20.000000 V30.000000 L1 K1 A2.000000 B0.000000"},
                    {"0,0,0", "1500,500,1", "1500,1166,1", "1500,1833,1", "1500,2500,1", "500,2500,1", "500,1833,1",
                     "500,1166,1", "500,500,1"}},
        PatternCase{"OneToolWideBecomesLineAtStepInForce", kDivided,
                    {kSquareTool, "S10", "G01X0.000000Y0.000000A0.000000B0.000000S10.000000 ",
                     "G12 X0.000000 Y0.000000 U10.000000 V40.000000 L1 K1 A2.000000 B0.000000"},
                    {"0,0,0", "0,0,1", "500,500,1", "500,1500,1", "500,2500,1", "500,3500,1"}},
        PatternCase{"ToolLargerThanOpening", kDivided,
                    {kSquareTool, "G12 X0.000000 Y0.000000 U8.000000 V30.000000 L1 K1 A2.000000 B0.000000"},
                    {"0,0,0"},
                    {"M12钻方孔时,模具比孔大,不能加工!"}},
        PatternCase{"OverlapAsWideAsTool", kDivided,
                    {kSquareTool, "G12 X0.000000 Y0.000000 U40.000000 V30.000000 L1 K1 A10.000000 B0.000000"},
                    {"0,0,0"},
                    {"M12钻方孔时,设定重叠尺寸错误,重叠尺寸A必须小于模具尺寸!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Angles arrive printed with six decimals, so a right angle is a hair short of π/2 and a hole that
// should lie on a millimetre mark can truncate to the pulse below it.
INSTANTIATE_TEST_SUITE_P(
    Matrices, HolePatterns,
    ::testing::Values(
        PatternCase{"GridIsSerpentine", kDivided,
                    {"G60 X0.000000 Y0.000000 U20.000000 V10.000000 L3 K2 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"0,0,1", "1000,0,1", "2000,0,1", "2000,1000,1", "1000,1000,1", "0,1000,1"}},
        PatternCase{"FewerOddRowsHalfPitchIn", kDivided,
                    {"G61 X0.000000 Y0.000000 U20.000000 V10.000000 L3 K2 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"0,0,1", "1000,0,1", "2000,0,1", "1500,1000,1", "500,1000,1"}},
        PatternCase{"MoreOddRowsHalfPitchOut", kDivided,
                    {"G62 X0.000000 Y0.000000 U20.000000 V10.000000 L3 K2 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"0,0,1", "1000,0,1", "2000,0,1", "2500,1000,1", "1500,1000,1", "500,1000,1", "-499,1000,1"}},
        PatternCase{"TriangleRowsCentredOnRowBefore", kDivided,
                    {"G63 X0.000000 Y0.000000 U30.000000 V20.000000 L4 K3 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"0,0,1", "1000,0,1", "2000,0,1", "3000,0,1", "2500,1000,1", "1500,1000,1", "500,1000,1",
                     "1000,2000,1", "2000,2000,1"}},
        PatternCase{"ShiftOneWay", kDivided,
                    {"G64 X0.000000 Y0.000000 U20.000000 V10.000000 L3 K2 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"0,0,1", "1000,0,1", "2000,0,1", "2500,1000,1", "1500,1000,1", "500,1000,1"}},
        PatternCase{"ShiftOtherWay", kDivided,
                    {"G65 X0.000000 Y0.000000 U20.000000 V10.000000 L3 K2 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"0,0,1", "1000,0,1", "2000,0,1", "1500,1000,1", "500,1000,1", "-499,1000,1"}},
        PatternCase{"CircleLimitKeepsHolesInside", kDivided,
                    {"G60 X0.000000 Y0.000000 U40.000000 V10.000000 L5 K2 A0.000000 B1.570796 R5.000000 I10 J0"},
                    {"1000,0,1"}},
        PatternCase{"SingleColumn", kDivided,
                    {"G60 X1.000000 Y0.000000 U20.000000 V20.000000 L1 K3 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"100,0,1", "100,1000,1", "100,2000,1"}},
        PatternCase{"SingleRow", kDivided,
                    {"G60 X0.000000 Y1.000000 U20.000000 V20.000000 L3 K1 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {"0,100,1", "1000,100,1", "2000,100,1"}},
        PatternCase{"RotatedRows", kDivided,
                    {"G60 X0.000000 Y0.000000 U10.000000 V10.000000 L2 K2 A1.570796 B1.570796 R0.000000 I0 J0"},
                    {"0,0,1", "0,999,1", "-999,1000,1", "-999,0,1"}},
        PatternCase{"NoRowsMakesNothing", kDivided,
                    {"G60 X0.000000 Y0.000000 U20.000000 V20.000000 L3 K0 A0.000000 B1.570796 R0.000000 I0 J0"},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Carry is the distance in millimetres travelled since the last hole. With step 3, the first 5 mm
// segment has its last hole at 3 and leaves 2.0; the second drills at 1 and 4 and leaves 1.0. The
// separate Compile calls use one fixture because the carry has to survive from one call to the
// next.
TEST(HolePatterns, PitchCarryFollowsThePath)
{
    CompilerFixture fixture;
    fixture.values.DividedMode = 0;
    fixture.Compile({"G00A0.000000B0.000000", "G01X0.000000Y0.000000A5.000000B0.000000S3.000000 "});
    EXPECT_DOUBLE_EQ(fixture.state.Carry, 2.0);
    fixture.Compile({"G01X5.000000Y0.000000A5.000000B5.000000S3.000000 "});
    EXPECT_DOUBLE_EQ(fixture.state.Carry, 1.0);
    // M21 breaks the path, so the carry drops back to exactly zero and the next segment does not
    // inherit the earlier distance.
    fixture.Compile({"M21"});
    EXPECT_EQ(fixture.state.Carry, 0.0);
}

TEST(HolePatterns, MatrixRowsEndWithDrillStop)
{
    CompilerFixture fixture;
    fixture.Compile({"G60 X0.000000 Y0.000000 U20.000000 V10.000000 L3 K2 A0.000000 B1.570796 R0.000000 I0 J0"});
    // The result is the number of steps, 3 columns by 2 rows.
    EXPECT_EQ(fixture.compiler.FinishProgram(), 6);
    std::vector<int> stopAfter;
    for (const CPunchPoint& step : fixture.program.Steps())
        stopAfter.push_back(step.StopAfter);
    // Only the sixth step, the last of the matrix, has StopAfter set. The third step ends the
    // first row and still has 0.
    EXPECT_EQ(stopAfter, (std::vector<int>{0, 0, 0, 0, 0, 1}));
}

// A pattern is refused as a whole: the step made by the G00 before it stays, and none of the
// pattern's own steps are added. Overflowed() then remains true for that compiler.
TEST(HolePatterns, PatternsPastTheStepLimitAreRefusedWhole)
{
    struct Case {
        const char* name;
        const char* line;
    };
    // The limit is 10 steps. The circle-limited matrix has a 5 mm grid and a 5 mm radius around
    // its first hole, so only a few holes would remain, yet it is refused on its full 5 by 5
    // count. The divided line would need 9000 / 0.001, or nine million gaps, and the arc asks for
    // 11 holes, one more than the limit by itself.
    const Case cases[] = {
        {"Matrix", "G60 X0.000000 Y0.000000 U20.000000 V20.000000 L5 K5 A0.000000 B1.570796 R0.000000 I0 J0"},
        {"CircleLimitedMatrix", "G60 X0.000000 Y0.000000 U20.000000 V20.000000 L5 K5 A0.000000 B1.570796 R5.000000 I0 J0"},
        {"CountLine", "G01X0.000000Y0.000000A9.000000B0.000000L2000000000"},
        {"DividedLine", "G01X0.000000Y0.000000A9000.000000B0.000000S0.001000 "},
        {"Arc", "G02X0.000000Y0.000000A0.000000B1.570796R10.000000L11"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, because a refusal blocks everything compiled after it.
        CompilerFixture fixture(10);
        fixture.Compile({"G00A1.000000B1.000000", c.line}, 2);
        EXPECT_TRUE(fixture.compiler.Overflowed()) << c.name;
        EXPECT_EQ(fixture.program.Size(), 1u) << c.name;
        EXPECT_EQ(fixture.MessageTexts(), Strings{"所在行号: 第3行!\n加工步骤超过10个,程序太大,不能加工!"}) << c.name;
        fixture.Compile({"G00A2.000000B1.000000"});
        EXPECT_EQ(fixture.program.Size(), 1u) << c.name << ": nothing is compiled after the refusal";
    }
}

// The punch count has to be checked before it becomes an int. On the 40 mm wide opening the run
// along V is the side less two tool widths, 17179869200 - 20, and at 8 mm per punch that gives
// 2147483647.5; rounded up it is 2^31, one more than a 32-bit int can hold. A side with a negative
// size must be refused in the same way.
TEST(HolePatterns, SquareHoleSidesTooLongToCountAreRefused)
{
    // Sides of 2^31 - 0.5 punches and of far more than an int counts, on either kind of opening.
    const char* const lines[] = {
        "G12 X0.000000 Y0.000000 U40.000000 V17179869200.000000 L1 K1 A2.000000 B0.000000",
        "G12 X0.000000 Y0.000000 U40.000000 V-1000000000000.000000 L1 K1 A2.000000 B0.000000",
        "G12 X0.000000 Y0.000000 U20.000000 V17179869200.000000 L1 K1 A2.000000 B0.000000",
        "G12 X0.000000 Y0.000000 U1000000000000.000000 V20.000000 L1 K1 A2.000000 B0.000000",
    };
    for (const char* line : lines) {
        CompilerFixture fixture(1000);
        fixture.Compile({kSquareTool});
        // The tool line has already added its step, so the size is compared with this value and
        // not with zero.
        const std::size_t before = fixture.program.Size();
        fixture.Compile({line}, 2);
        EXPECT_TRUE(fixture.compiler.Overflowed()) << line;
        EXPECT_EQ(fixture.program.Size(), before) << line;
        EXPECT_EQ(fixture.MessageTexts(), Strings{"所在行号: 第3行!\n加工步骤超过1000个,程序太大,不能加工!"}) << line;
    }
}

} // namespace
} // namespace vantor
