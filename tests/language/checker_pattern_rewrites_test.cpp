// The generated moves: arc sweeps, the move to a matrix's last hole, and runaway pattern counts.
#include "language/checker_pattern_rewrites.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

// Checks the helpers that turn hole patterns and arcs into plain moves, calling them directly
// without a checker. Two tables cover the move to a matrix's last hole and the angle an arc
// sweeps, and single tests cover arcs with no valid sweep and a repeat count far too large to
// expand.
struct EndMoveCase {
    const char* name;
    int code;
    double u, v;
    std::int32_t l, k;
    const char* move;
};

class MatrixEndMoves : public testing::TestWithParam<EndMoveCase> {};

TEST_P(MatrixEndMoves, LeadToTheLastHole)
{
    const EndMoveCase& c = GetParam();
    EXPECT_EQ(MatrixEndMove(c.code, c.u, c.v, c.l, c.k), c.move);
}

// Rows are drilled back and forth, so an odd row count ends on the far side and an even one on the
// near side. With U100 and L5 the spacing is 100 / 4 = 25, so a half-step shift gives 12.5. In G63
// each row loses a hole: L4 K3 has spacing 33.3333, and its third row runs from 33.3333 to
// 66.6667. With L2 K5 only two rows have holes, so the end is at 40 / 4 = 10, not at V.
const EndMoveCase kEndMoveCases[] = {
    {"G60OddRows", 60, 100, 50, 5, 3, "G00X100Y50"},
    {"G60EvenRows", 60, 100, 50, 5, 4, "G00X0Y50"},
    {"G61EvenRowsEndHalfAStepIn", 61, 100, 50, 5, 4, "G00X12.5Y50"},
    {"G62OddRows", 62, 100, 50, 5, 3, "G00X100Y50"},
    {"G62EvenRowsEndHalfAStepOut", 62, 100, 50, 5, 4, "G00X-12.5Y50"},
    {"G64EvenRows", 64, 100, 50, 5, 2, "G00X12.5Y50"},
    {"G65OddRows", 65, 100, 50, 5, 5, "G00X100Y50"},
    {"G63OddRows", 63, 100, 50, 4, 3, "G00X66.6667Y50"},
    {"G63EvenRows", 63, 100, 50, 5, 4, "G00X37.5Y50"},
    {"G63RowsRunOutOdd", 63, 10, 40, 2, 5, "G00X5Y10"},
    {"G63RowsRunOutEven", 63, 10, 40, 2, 4, "G00X5Y13.3333"},
};

INSTANTIATE_TEST_SUITE_P(HolePatternMoves, MatrixEndMoves, testing::ValuesIn(kEndMoveCases),
                         [](const testing::TestParamInfo<EndMoveCase>& info) { return info.param.name; });

struct SweepCase {
    const char* name;
    bool clockwise;
    double i, j, u, v;
    double degrees;
};

class ArcSweeps : public testing::TestWithParam<SweepCase> {};

TEST_P(ArcSweeps, TurnAroundTheCentre)
{
    const SweepCase& c = GetParam();
    const auto sweep = ArcSweepDegrees(c.clockwise, c.i, c.j, c.u, c.v);
    ASSERT_TRUE(sweep.has_value());
    EXPECT_DOUBLE_EQ(*sweep, c.degrees);
}

// Points are relative to the arc's start. With the centre at (0,10), the start is at the bottom of
// the circle and (10,10) at its right: 90 degrees counter-clockwise, 270 clockwise.
const SweepCase kSweepCases[] = {
    {"CounterClockwiseQuarterAboveCentre", false, 0, 10, 10, 10, 90},
    {"ClockwiseThreeQuartersAboveCentre", true, 0, 10, 10, 10, 270},
    {"ClockwiseHalf", true, 10, 0, 20, 0, 180},
    {"BackToStartIsZero", false, -3, 4, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(HolePatternMoves, ArcSweeps, testing::ValuesIn(kSweepCases),
                         [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST(ArcSweeps, EndPointOffTheCircleHasNone)
{
    EXPECT_FALSE(ArcSweepDegrees(true, 10, 0, 5, 0).has_value());
    // A centre on the start point means radius 0, so even an end point 0.0001 away is off the
    // circle.
    EXPECT_FALSE(ArcSweepDegrees(false, 0, 0, 0.0001, 0).has_value());
}

TEST(HoleArcs, RunawayCountStopsPastTheStatementLimit)
{
    ConcentricHoles holes;
    holes.i = 10;
    holes.r = 1;
    holes.d = 30;
    holes.p = 2147483647;
    holes.l = 3;
    LineList lines;
    AppendHoleArcs(holes, 2, lines);
    // The last centre, 50010, is 10 plus 50000 steps of r = 1, and 100001 is 2 * 50000 + 1. The
    // expansion stops one line past 100000, so the caller can tell it ran over.
    ASSERT_EQ(lines.size(), 100001u);
    EXPECT_EQ(lines.back().Number, 2);
    EXPECT_EQ(lines.back().Text, "G2A30.000000I50010.000000J0.000000L3");
}

} // namespace
} // namespace vantor
