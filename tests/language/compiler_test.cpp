// The compiler's single-step statements, tool statements, start point and finishing pass.
#include "tests/language/compiler_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace vantor {
namespace {

using testing::CompilerFixture;
using Strings = std::vector<std::string>;

// Compiles checked statements into punch steps and compares the steps, the program values, the
// tool table and the boxes shown. Each case gets its own CompilerFixture, which starts with one
// round tool and an empty program, while statements inside a case share the compiler's state, so
// their order matters. The tests go from single steps through tools and the start point to
// FinishProgram, which settles the stops between holes once all steps exist. The last test holds
// CompileMove to the same results as CompileStatement on the printed move.
struct PositionCase {
    const char* name;
    Strings lines;
    Strings positions;  // "X,Y,Drill" in pulses
};

class CompilerPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CompilerPositions, MakesTheseSteps)
{
    CompilerFixture fixture;
    fixture.Compile(GetParam().lines);
    EXPECT_EQ(fixture.Positions(), GetParam().positions);
    // Applies to every row, so statements that make no step, such as the unknown G77, must also
    // pass without a box.
    EXPECT_TRUE(fixture.prompter.Messages().empty());
}

// Millimetres become pulses at 100 per mm, so A10 gives 1000. The conversion cuts toward zero:
// -0.019 is -1.9 pulses and becomes -1, not -2. M80 at the last step's position turns that step
// into a hole instead of adding one, whereas a point after an action step gets its own step even
// at the same place, so the action isn't overwritten.
INSTANTIATE_TEST_SUITE_P(
    Statements, CompilerPositions,
    ::testing::Values(
        PositionCase{"PointMakesNonDrillingStep", {"G00A10.000000B20.000000"}, {"1000,2000,0"}},
        PositionCase{"PointWithM80OnLastPositionMarksIt",
                     {"G00A10.000000B20.000000", "G00A10.000000B20.000000M80"}, {"1000,2000,1"}},
        PositionCase{"PointWithM80ElsewhereIsNewHole",
                     {"G00A10.000000B20.000000", "G00A11.000000B20.000000M80"}, {"1000,2000,0", "1100,2000,1"}},
        PositionCase{"PointAfterActionStepAtSamePlaceIsNewStep",
                     {"G06 A1.000000 B1.000000 P3 ", "G00A1.000000B1.000000"}, {"100,100,0", "100,100,0"}},
        PositionCase{"PulsesTruncateTowardZero", {"G00A-0.019000B0.019000"}, {"-1,1,0"}},
        PositionCase{"ClampOnEmptyProgramStandsAtOrigin", {"M10"}, {"0,0,0"}},
        PositionCase{"ClampStandsOnLastStep", {"G00A5.000000B6.000000M80", "M11"}, {"500,600,1", "500,600,0"}},
        PositionCase{"DividedOffFirstMakesOriginStep", {"M20"}, {"0,0,0"}},
        PositionCase{"DividedOffLaterMakesNothing", {"G00A5.000000B6.000000", "M20", "M21"}, {"500,600,0"}},
        PositionCase{"ArcOfG03MakesNothing", {"G03X0.000000Y0.000000A0.000000B1.000000R10.000000L3"}, {}},
        PositionCase{"UnknownCodeMakesNothing", {"G77 A1.000000 B1.000000"}, {}},
        PositionCase{"ReturnToStartEndsAtOrigin", {"G00A5.000000B6.000000", "G25"}, {"500,600,0", "0,0,0"}},
        PositionCase{"SetCoordinatesMakesTwoStepsAtTheValues", {"G92X3.000000Y4.000000A5.000000B5.000000"},
                     {"300,400,0", "300,400,0"}},
        PositionCase{"StartPointMakesNoStep", {"% X300.000000 Y200.000000"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Compiler, PointKeepsSpeedFactorOfItsPercentage)
{
    CompilerFixture fixture;
    fixture.Compile({"G00A1.000000B1.000000H50M80"});
    ASSERT_EQ(fixture.program.Size(), 1u);
    // H is a percentage, so H50 is stored as 50 / 100 = 0.5.
    EXPECT_EQ(fixture.program[0].SpeedFactor, 0.5);
    EXPECT_EQ(fixture.program[0].Drill, 1);
}

// FinishProgram is not called here, so these flags are the ones set while compiling: adding the
// second step goes back and rewrites StopAfter of the first.
TEST(Compiler, PointChainsProvisionallyOnlyDrillingNeighboursWithinChainStep)
{
    struct Case {
        const char* name;
        Strings lines;
        int firstStopAfter;
    };
    // 0 means the machine runs on to the next hole without stopping. That takes two drilling steps
    // close together: 3 mm apart chains, 70 mm does not, and either step being a plain move keeps
    // the stop.
    const Case cases[] = {
        {"CloseHoles", {"G00A0.000000B0.000000M80", "G00A3.000000B0.000000M80"}, 0},
        {"FarHoles", {"G00A0.000000B0.000000M80", "G00A70.000000B0.000000M80"}, 1},
        {"NextIsNotHole", {"G00A0.000000B0.000000M80", "G00A3.000000B0.000000"}, 1},
        {"LastIsNotHole", {"G00A0.000000B0.000000", "G00A3.000000B0.000000M80"}, 1},
    };
    for (const Case& c : cases) {
        CompilerFixture fixture;
        fixture.Compile(c.lines);
        ASSERT_EQ(fixture.program.Size(), 2u) << c.name;
        EXPECT_EQ(fixture.program[0].StopAfter, c.firstStopAfter) << c.name;
    }
}

TEST(Compiler, ActionStepsCarryKindAndParameter)
{
    struct Case {
        const char* line;
        std::string_view kind;
        int param;
        int doneMark;
    };
    // Param depends on the statement: the pause time for G04, with P0 stored as -1; the point
    // number for G06 to G09; and the distance in pulses for G05, where U100 gives 10000. Only the
    // first step of G92 starts with DoneMark 0.
    const Case cases[] = {
        {"G04 A1.000000 B2.000000 P0 ", "", -1, 1},
        {"G04 A1.000000 B2.000000 P500 ", "", 500, 1},
        {"G06 A1.000000 B2.000000 P3 ", "开输出点", 3, 1},
        {"G07 A1.000000 B2.000000 P4 ", "关输出点", 4, 1},
        {"G08 A1.000000 B2.000000 P5 ", "等待输入点有效", 5, 1},
        {"G09 A1.000000 B2.000000 P6 ", "等待输入点无效", 6, 1},
        {"G05 A1.000000 B2.000000 U100.000000 V0.000000 P0 ", "二次定位", 10000, 1},
        {"M10", "夹紧夹钳", 0, 1},
        {"M11", "松开夹钳", 0, 1},
        {"G92X1.000000Y2.000000A0.000000B0.000000", "设定坐标值", 0, 0},
    };
    for (const Case& c : cases) {
        CompilerFixture fixture;
        fixture.Compile({c.line});
        // Checks for at least one step rather than exactly one, because G92 makes two; only the
        // first carries the kind under test.
        ASSERT_FALSE(fixture.program.Empty()) << c.line;
        const CPunchPoint& step = fixture.program[0];
        EXPECT_EQ(step.Kind, c.kind) << c.line;
        EXPECT_EQ(step.Param, c.param) << c.line;
        EXPECT_EQ(step.DoneMark, c.doneMark) << c.line;
        EXPECT_EQ(step.Drill, 0) << c.line;
    }
}

// G92 follows its marked step with a plain one. Its kind is empty and its DoneMark is 1, unlike
// the 0 on the step before it.
TEST(Compiler, SetCoordinatesLeavesPlainStepLast)
{
    CompilerFixture fixture;
    fixture.Compile({"G92X0.000000Y0.000000A5.000000B5.000000"});
    ASSERT_EQ(fixture.program.Size(), 2u);
    EXPECT_TRUE(fixture.program[1].Kind.Empty());
    EXPECT_EQ(fixture.program[1].DoneMark, 1);
}

TEST(Compiler, RepositioningSetsTheProgramDistance)
{
    struct Case {
        const char* name;
        const char* line;
        int repositionX;
        int repositionY;
        std::size_t steps;
        Strings messages;
    };
    // U250.5 becomes 25050 pulses and V-120 becomes -12000, so the sign gives the direction. With
    // both distances zero there is nothing to move: a box is shown and no step is made.
    const Case cases[] = {
        {"AlongX", "G05 A0.000000 B0.000000 U250.500000 V0.000000 P0 ", 25050, 0, 1, {}},
        {"AlongY", "G05 A0.000000 B0.000000 U0.000000 V-120.000000 P0 ", 0, -12000, 1, {}},
        {"Neither", "G05 A0.000000 B0.000000 U0.000000 V0.000000 P0 ", 7, 9, 0, {"二次定位指令错误! "}},
    };
    for (const Case& c : cases) {
        CompilerFixture fixture;
        // The odd starting values 7 and 9 make both outcomes visible. A valid G05 must replace
        // them, setting the axis it doesn't move to 0, while a refused one must leave both
        // untouched.
        fixture.values.RepositionX = 7;
        fixture.values.RepositionY = 9;
        fixture.Compile({c.line});
        EXPECT_EQ(fixture.values.RepositionX, c.repositionX) << c.name;
        EXPECT_EQ(fixture.values.RepositionY, c.repositionY) << c.name;
        EXPECT_EQ(fixture.program.Size(), c.steps) << c.name;
        EXPECT_EQ(fixture.MessageTexts(), c.messages) << c.name;
    }
}

// Several repositionings in one program each move the clamps by their own distance.
TEST(Compiler, EachRepositioningStepCarriesItsOwnAxisAndDistance)
{
    CompilerFixture fixture;
    fixture.Compile({"G05 A1.000000 B2.000000 U100.000000 V0.000000 P0 ",
                     "G05 A1.000000 B2.000000 U0.000000 V-30.500000 P0 ",
                     "G05 A1.000000 B2.000000 U250.000000 V0.000000 P0 ", "G06 A1.000000 B2.000000 P3 "});
    ASSERT_EQ(fixture.program.Size(), 4u);
    // The last entry is the G06 step. Its axis is 0, which marks Param as an output number (3) and
    // not a distance, so code reading Param must look at Axis or Kind first.
    const struct {
        std::int8_t axis;
        std::int32_t distance;
    } expected[] = {{kRepositionAlongX, 10000}, {kRepositionAlongY, -3050}, {kRepositionAlongX, 25000}, {0, 3}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fixture.program[i].Axis, expected[i].axis) << i;
        EXPECT_EQ(fixture.program[i].Param, expected[i].distance) << i;
    }
    // RepositionX and RepositionY hold one distance for the whole program and each G05 overwrites
    // them, so an earlier move can only be recovered from its step.
    EXPECT_EQ(fixture.values.RepositionX, 25000) << "the program values keep the last one";
    EXPECT_EQ(fixture.values.RepositionY, 0);
}

TEST(Compiler, StepOfLineBecomesStepInForce)
{
    CompilerFixture fixture;
    // Starts from a step that neither line contains, so 2.5 can only come from the first line. S0
    // in the second line then keeps the step in force instead of clearing it.
    fixture.state.Step = 7;
    fixture.Compile({"G01X0.000000Y0.000000A10.000000B0.000000S2.500000 "});
    EXPECT_EQ(fixture.state.Step, 2.5);
    fixture.Compile({"G01X0.000000Y0.000000A10.000000B0.000000S0.000000 "});
    EXPECT_EQ(fixture.state.Step, 2.5);
}

TEST(Compiler, RoundToolAtStartAppendsCopiesAndPrompts)
{
    CompilerFixture fixture;
    fixture.Compile({"T3 D10.000000"}, 4);
    // The tool number is also the index into the table. It starts with one entry, so T3 has to add
    // entries 1, 2 and 3 to make index 3 exist, and all three are copies of the new tool, Number
    // included.
    ASSERT_EQ(fixture.tools.size(), 4u);
    EXPECT_EQ(fixture.tools[0].Number, 1);
    EXPECT_EQ(fixture.tools[0].Radius, 5.0);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(fixture.tools[i].Number, 3) << i;
        EXPECT_EQ(fixture.tools[i].m_MTye, kRoundTool) << i;
        EXPECT_EQ(fixture.tools[i].Radius, 5.0) << i;
        // A round tool that is appended has HalfU 0, while one updated in place gets its radius
        // there, as ToolAlreadyInTableIsUpdatedInPlace shows. Code that needs a round tool's size
        // should use Radius.
        EXPECT_EQ(fixture.tools[i].HalfU, 0.0) << i;
    }
    ASSERT_EQ(fixture.program.Size(), 1u);
    const CPunchPoint& prompt = fixture.program[0];
    EXPECT_EQ(prompt.Kind, "请关闭钻床后,旋转到 T3 模具, 圆形直径 10！");
    EXPECT_EQ(prompt.Param, -1);
    EXPECT_EQ(prompt.Tool, 3);
    EXPECT_EQ(prompt.Line, 4);
    EXPECT_EQ(fixture.values.CurrentTool, 3);
    // The extent is 2 more than the tool's half size: 5 + 2 = 7.
    EXPECT_EQ(fixture.values.MaxToolExtent, 7.0);
}

TEST(Compiler, RectangularToolTakesRadiusFromItsTurnedDiagonal)
{
    CompilerFixture fixture;
    fixture.Compile({"T2 U20.000000 V10.000000 A90.000000"});
    // T2 extends the one-entry table to three, which puts the tool at index 2.
    ASSERT_EQ(fixture.tools.size(), 3u);
    const CTArray& tool = fixture.tools[2];
    EXPECT_EQ(tool.m_MTye, kRectangularTool);
    EXPECT_EQ(tool.HalfU, 10.0);
    EXPECT_EQ(tool.HalfV, 5.0);
    // Half the diagonal of a 20 by 10 rectangle: the square root of 10 * 10 + 5 * 5 = 125 is
    // 11.18034. HalfU and HalfV stay as given, before turning; the angle is stored separately in
    // radians.
    EXPECT_NEAR(tool.Radius, 11.180339887, 1e-9);
    EXPECT_NEAR(tool.Angle, 1.570796326794897, 1e-15);
    EXPECT_EQ(fixture.program[0].Kind, "请关闭钻床后,旋转到 T2 模具, 型号为方形 20*10,转角90度！");
    EXPECT_EQ(fixture.values.CurrentToolShape, kRectangularTool);
    // Comes from the longer half side, 10 + 2, and not from the 11.18 radius.
    EXPECT_EQ(fixture.values.MaxToolExtent, 12.0);
}

TEST(Compiler, ToolAlreadyInTableIsUpdatedInPlace)
{
    CompilerFixture fixture;
    fixture.Compile({"G00A1.000000B1.000000M80", "T0 D8.000000", "G00A2.000000B1.000000M80"});
    // Index 0 is already taken by the fixture's tool, so T0 overwrites that entry, changing its
    // Number from 1 to 0, and the table doesn't grow.
    ASSERT_EQ(fixture.tools.size(), 1u);
    EXPECT_EQ(fixture.tools[0].Number, 0);
    EXPECT_EQ(fixture.tools[0].Radius, 4.0);
    EXPECT_EQ(fixture.tools[0].HalfU, 4.0);
    EXPECT_EQ(fixture.tools[0].HalfV, 4.0);
    EXPECT_EQ(fixture.values.ToolDrawU, 4.0);
    ASSERT_EQ(fixture.program.Size(), 3u);
    // The tool prompt sits between the two holes, so the machine has to stop after the first one,
    // although the holes are only 1 mm apart.
    EXPECT_EQ(fixture.program[0].StopAfter, 1);
    // The prompt step stands at X 0, not at the preceding hole's 100 pulses.
    EXPECT_EQ(fixture.program[1].X, 0);
}

TEST(Compiler, ToolNumberBeyondTableLimitIsRefused)
{
    CompilerFixture fixture;
    fixture.Compile({"T2000000000 D10.000000"}, 6);
    EXPECT_EQ(fixture.tools.size(), 1u);
    EXPECT_TRUE(fixture.program.Empty());
    EXPECT_EQ(fixture.values.CurrentTool, 0);
    EXPECT_EQ(fixture.MessageTexts(), Strings{"所在行号: 第7行!\n模具号T2000000000超出范围(0-9999)!"});
}

TEST(Compiler, StartPointSetsPlateAndOriginUnderAutomaticPositioning)
{
    struct Case {
        const char* name;
        int positioningMode;
        int machineKind;
        bool originSet;
        int originX;
        int originY;
    };
    // LoadPointX is set to 1234 in every case but counts only for machine kind 1 under automatic
    // positioning, where 50000 + 1234 = 51234. It is already in pulses and leaves Y alone.
    const Case cases[] = {
        {"Manual", 0, 0, false, 0, 0},
        {"AutomaticTable", 1, 0, true, 50000, 30000},
        {"AutomaticGantryAddsLoadPoint", 1, 1, true, 51234, 30000},
    };
    for (const Case& c : cases) {
        CompilerFixture fixture;
        fixture.params.PositioningMode = c.positioningMode;
        fixture.params.MachineKind = c.machineKind;
        fixture.params.LoadPointX = 1234;
        fixture.Compile({"% X300.000000 Y200.000000"});
        // The plate size is kept in millimetres as written and is set in manual mode too, where no
        // origin results.
        EXPECT_EQ(fixture.values.PlateSizeX, 300.0) << c.name;
        EXPECT_EQ(fixture.values.PlateSizeY, 200.0) << c.name;
        // ASSERT matters here: the lines below read through the optional, which must hold a value.
        ASSERT_EQ(fixture.compiler.WorkOrigin().has_value(), c.originSet) << c.name;
        if (c.originSet) {
            EXPECT_EQ(fixture.compiler.WorkOrigin()->X, c.originX) << c.name;
            EXPECT_EQ(fixture.compiler.WorkOrigin()->Y, c.originY) << c.name;
        }
    }
}

TEST(Compiler, FinishCountsHolesAndChainsCloseHoles)
{
    struct Case {
        const char* name;
        double maxChainStep;
        Strings lines;
        int holes;
        std::vector<int> stopAfter;
    };
    // Two holes are joined only when their distance is strictly below MaxChainStep, so exactly 5
    // mm still stops. The distance is the straight line, not the larger axis: 2.828427 on both
    // axes gives 4 mm, which is under 5. M10 adds a step but no hole, so that program counts 1.
    const Case cases[] = {
        {"ThreeMillimetresUnderFive", 5, {"G00A0.000000B0.000000M80", "G00A3.000000B0.000000M80"}, 2, {0, 1}},
        {"SixMillimetresOverFive", 5, {"G00A0.000000B0.000000M80", "G00A6.000000B0.000000M80"}, 2, {1, 1}},
        {"ExactlyTheChainStep", 5, {"G00A0.000000B0.000000M80", "G00A5.000000B0.000000M80"}, 2, {1, 1}},
        {"HoleThenClamp", 5, {"G00A0.000000B0.000000M80", "M10"}, 1, {1, 1}},
        {"DiagonalFourMillimetres", 5, {"G00A0.000000B0.000000M80", "G00A2.828427B2.828427M80"}, 2, {0, 1}},
        {"EmptyProgram", 5, {}, 0, {}},
    };
    for (const Case& c : cases) {
        CompilerFixture fixture;
        fixture.params.MaxChainStep = c.maxChainStep;
        fixture.Compile(c.lines);
        // Must run before the flags are collected, because it rewrites StopAfter on the steps.
        EXPECT_EQ(fixture.compiler.FinishProgram(), c.holes) << c.name;
        std::vector<int> stopAfter;
        for (const CPunchPoint& step : fixture.program.Steps())
            stopAfter.push_back(step.StopAfter);
        EXPECT_EQ(stopAfter, c.stopAfter) << c.name;
    }
}

TEST(Compiler, FinishLeavesTheLastStepAsMade)
{
    CompilerFixture fixture;
    fixture.Compile({"G00A0.000000B0.000000M80", "G00A1.000000B0.000000M80"});
    // A last step normally ends up with 1, so it is cleared by hand first; if FinishProgram wrote
    // to the last step, the 0 would not survive.
    fixture.program[1].StopAfter = 0;
    fixture.compiler.FinishProgram();
    EXPECT_EQ(fixture.program[0].StopAfter, 0);
    EXPECT_EQ(fixture.program[1].StopAfter, 0);
}

TEST(Compiler, StepsTakeToolAndAngleInEffect)
{
    CompilerFixture fixture;
    fixture.Compile({"T2 U20.000000 V10.000000 A30.000000", "G00A1.000000B1.000000M80"});
    ASSERT_EQ(fixture.program.Size(), 2u);
    // Step 0 is the tool prompt, so the hole is step 1. Its angle is T2's 30 degrees in radians,
    // and without H the speed factor is 1.
    EXPECT_EQ(fixture.program[1].Tool, 2);
    EXPECT_NEAR(fixture.program[1].ToolAngle, 0.523598775598299, 1e-15);
    EXPECT_EQ(fixture.program[1].SpeedFactor, 1.0);
}

// Every field of every step, the compiler's state and its boxes, one item a line.
Strings CompileOutcome(const CompilerFixture& f)
{
    // The boxes come first, so two runs that make the same steps but show different messages still
    // compare unequal.
    Strings out = f.MessageTexts();
    char line[200];
    for (const CPunchPoint& s : f.program.Steps()) {
        // %.17g prints enough digits to tell any two different doubles apart. Comparing text also
        // lets a NaN match a NaN, which == on the numbers would never do.
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %s %.17g %.17g", s.Line, s.X, s.Y, s.Param, s.Tool,
                      s.Drill, s.StopAfter, s.DoneMark, s.Axis, std::string(s.Kind.Text()).c_str(), s.ToolAngle,
                      s.SpeedFactor);
        out.emplace_back(line);
    }
    // The carried state is included because a difference there may not show in the steps so far,
    // only in those a later line would make.
    std::snprintf(line, sizeof line, "state %.17g %.17g %.17g %.17g overflowed %d", f.state.Step, f.state.Carry,
                  f.state.LastX, f.state.LastY, f.compiler.Overflowed());
    out.emplace_back(line);
    return out;
}

TEST(Compiler, MoveCompilesAsItsPrintedLine)
{
    using Kind = CanonicalMove::Kind;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Builds a rapid move; its start is left at 0,0 and only the target, H and M80 vary.
    const auto rapid = [](double x, double y, std::optional<std::int32_t> h = {}, bool m80 = false) {
        return CanonicalMove{Kind::Rapid, 0, 0, x, y, h, m80, {}, 0};
    };
    // Builds a drilling line given either a hole count as text or, with an empty count, a step
    // distance.
    const auto line = [](double fromX, double fromY, double x, double y, std::string_view count, double step = 0) {
        return CanonicalMove{Kind::DrillingLine, fromX, fromY, x, y, {}, false, count, step};
    };
    // The values are chosen where skipping the text could change the result. A printed move has
    // six decimals, so 10.0 / 3 comes back as 3.333333, and CompileMove has to work with that
    // rounded value too. Other rows cover ties in the sixth decimal, very large values, counts
    // that aren't plain numbers, and infinities and NaNs.
    const struct {
        const char* name;
        std::vector<CanonicalMove> moves;
    } cases[] = {
        {"rapid moves with H and M80", {rapid(10, 10, 150, true), rapid(-0.0, -0.0), rapid(20.25, 5, -7)}},
        {"lines by count", {rapid(0, 0), line(0, 0, 40, 0, "4"), line(40, 0, 40, 30.5, "+3"), line(40, 30.5, 0, 0, "2.9")}},
        {"lines by step, sums that print rounded",
         {rapid(0.1, 0.2), line(0.1, 0.2, 0.1 + 0.2, 10.0 / 3, "", 0.3333333333), line(0.3, 10.0 / 3, 50, 50, "", 2.0000005)}},
        {"sixth-decimal ties", {rapid(0.0000005, -0.0000005), line(0.0000015, 0.0078125, 1.0 / 1024, 3.0 / 1024, "1")}},
        {"values past the exact range", {rapid(8999999999.9999995, 1e10), line(-1e10, 0, 9e9, 1, "2")}},
        {"counts with letters and percents", {rapid(0, 0), line(0, 0, 10, 0, "2X5"), line(10, 0, 20, 0, "3%"),
                                             line(20, 0, 30, 0, "e2")}},
        {"infinities and NaNs", {rapid(kInf, 0), rapid(1, -kInf), line(0, 0, kNaN, 5, "2"), line(0, 0, 5, 5, "", -kNaN),
                                 rapid(2, 2)}},
    };
    for (const int divided : {0, 1}) {
        for (const auto& c : cases) {
            // Both compilers live through all moves of a case, so a difference in what one move
            // leaves behind also shows up in the moves after it.
            CompilerFixture byValue;
            CompilerFixture byText;
            byValue.values.DividedMode = byText.values.DividedMode = divided;
            for (const CanonicalMove& move : c.moves) {
                byValue.compiler.CompileMove(move, 3);
                // The object PrintMove returns lives until the end of this statement, so its view
                // is valid during the call. Storing the view in a variable first would leave it
                // dangling.
                byText.compiler.CompileStatement(PrintMove(move).View(), 3);
            }
            // Two empty results would compare equal and prove nothing, so each case must produce
            // at least one step or one box.
            EXPECT_TRUE(byText.program.Size() > 0 || !byText.MessageTexts().empty()) << c.name;
            EXPECT_EQ(CompileOutcome(byValue), CompileOutcome(byText)) << c.name << ", divided " << divided;
        }
    }
}

} // namespace
} // namespace vantor
