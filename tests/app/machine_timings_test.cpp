// The pieces of the cycle-time estimate: ramps, the executor's move choice, the feed interrupt on
// the millisecond clock, and what the estimate reports about a program.
#include "app/cycle_time_estimate.h"
#include "app/machine_timings.h"
#include "app/move_time.h"

#include "machine/io_functions.h"
#include "sim/standard_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantor {
namespace {

TEST(RampSeconds, TrapezoidTriangleStartSpeedAndUnreachableMoves)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double distance, speed, acceleration, startSpeed, seconds;
    } cases[] = {
        {"cruises", 10000, 10000, 100000, 0, 1.1},           // 0.1 s up, 0.9 s cruise, 0.1 s down
        {"never reaches the speed", 500, 10000, 100000, 0, 0.141421356},
        {"starts at the start speed", 10000, 10000, 100000, 5000, 1.025},
        {"start speed above the limit", 10000, 10000, 100000, 20000, 1.0},
        {"instant acceleration", 10000, 10000, 0, 0, 1.0},
        {"nothing to move", 0, 10000, 100000, 0, 0},
        {"no speed", 10000, 0, 100000, 0, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double s = RampSeconds(c.distance, c.speed, c.acceleration, c.startSpeed);
        if (std::isinf(c.seconds))
            EXPECT_TRUE(std::isinf(s));
        else
            EXPECT_NEAR(s, c.seconds, 1e-6);
    }
}

TEST(ExecutorMoveSeconds, ChoosesLineOrAxisMovesAsTheExecutorDoes)
{
    MachineParams p;  // 100 pulses per mm on both axes, 30000 pulses/s, 120000 pulses/s²
    AdvancedSettings advanced;
    const struct {
        const char* name;
        TableMove move;
        int separate, slowSmall;
        double seconds;
    } cases[] = {
        // One line move of 14142 pulses along the diagonal at 30000 pulses/s.
        {"line move", {0, 0, 10000, 10000, 1.0}, 0, 0, 0.25 + 14142.135623731 / 30000},
        // The same as two simultaneous axis moves of 10000 pulses.
        {"separate axes", {0, 0, 10000, 10000, 1.0}, 1, 0, 0.25 + 10000.0 / 30000},
        // 9.9 mm on one axis: separate, the longer axis decides.
        {"short axis", {0, 0, 20000, 990, 1.0}, 0, 0, 0.25 + 20000.0 / 30000},
        {"half speed", {0, 0, 20000, 0, 0.5}, 0, 0, 15000.0 / 60000 + 20000.0 / 15000},
        // 4.5 mm with MaxChainStep 10: factor 0.5 on speed and acceleration.
        {"small step slowed", {0, 0, 450, 0, 1.0}, 0, 1, 2 * std::sqrt(450.0 / 60000)},
        // 0.5 mm: factor 0.1, not 0.056.
        {"tiny step slowed", {0, 0, 50, 0, 1.0}, 0, 1, 2 * std::sqrt(50.0 / 12000)},
        {"already there", {5, 5, 5, 5, 1.0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        advanced.SeparateXYMoves = c.separate;
        p.SlowSmallSteps = c.slowSmall;
        p.MaxChainStep = c.slowSmall != 0 ? 10 : 60;
        EXPECT_NEAR(ExecutorMoveSeconds(c.move, p, advanced), c.seconds, 1e-6);
    }
}

TEST(FeedInterrupt, FollowsTheWholeMillisecondComparisonsOfTheExecutor)
{
    const struct {
        int drillTimeMs, drillPauseMs;
        double feedMs, pauseMs;
    } cases[] = {
        {300, 100, 301, 100},
        {0, 100, 1, 100},
        {300, 2, 301, 2},
        {300, 1, 0, 0},  // a hold of 1 ms never comes
        {300, 0, 0, 0},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.drillTimeMs) + "/" + std::to_string(c.drillPauseMs));
        const FeedInterrupt f = FeedInterruptOf(c.drillTimeMs, c.drillPauseMs);
        EXPECT_EQ(f.feedMs, c.feedMs);
        EXPECT_EQ(f.pauseMs, c.pauseMs);
    }
    EXPECT_EQ(InterruptedFeedMs(550, {301, 100}), 650);
    EXPECT_EQ(InterruptedFeedMs(602, {301, 100}), 702);  // the bottom comes as the second hold would begin
    EXPECT_EQ(InterruptedFeedMs(603, {301, 100}), 803);
    EXPECT_EQ(InterruptedFeedMs(550, {0, 0}), 550);
}

TEST(MachineTimings, AreTheSimulatedMachinesBuild)
{
    StandardMachine build = MakeStandardMachine();
    build.sim.head.slowRate = 12;
    build.sim.head.bottom = -15;
    build.sim.clampDelayUs = 700000;
    build.sim.holdDownDelayUs = 450000;
    const MachineTimings t = TimingsOf(build.sim);
    EXPECT_EQ(t.headSlowRate, 12);
    EXPECT_EQ(t.headBottom, -15);
    EXPECT_EQ(t.headTop, build.sim.head.top);
    EXPECT_EQ(t.clampTravelMs, 700);
    EXPECT_EQ(t.holdDownTravelMs, 450);
}

CPunchPoint Hole(std::int32_t x, std::int32_t y, std::int8_t stopAfter = 1)
{
    CPunchPoint step;
    step.X = x;
    step.Y = y;
    step.Drill = 1;
    step.StopAfter = stopAfter;
    return step;
}

struct Estimated {
    CompiledProgram program;
    StandardMachine build = MakeStandardMachine();
    CycleTimeEstimate Run(bool perStep = false) const
    {
        EstimateStart start;
        return EstimateCycleTime(program, build.params, build.advanced, TimingsOf(build.sim), start, perStep);
    }
};

TEST(CycleTimeEstimate, PartsAddUpAndStopsAreCountedNotTimed)
{
    Estimated e;
    e.program.Append(Hole(10000, 10000));
    CPunchPoint stop;  // a program stop where the table stands
    stop.X = 10000;
    stop.Y = 10000;
    stop.Param = -1;
    e.program.Append(stop);
    CPunchPoint dwell;
    dwell.X = 10000;
    dwell.Y = 10000;
    dwell.Param = 700;
    e.program.Append(dwell);
    e.program.Append(Hole(12000, 10000));
    const CycleTimeEstimate r = e.Run(true);
    EXPECT_FALSE(r.endless);
    EXPECT_EQ(r.holes, 2u);
    EXPECT_EQ(r.operatorStops, 1u);
    EXPECT_EQ(r.dwellsMs, 700);
    EXPECT_NEAR(r.movesMs + r.drillingMs + r.clampsMs + r.repositioningMs + r.dwellsMs + r.otherMs, r.totalMs, 1e-6);
    ASSERT_EQ(r.stepDoneMs.size(), 4u);
    EXPECT_LT(r.stepDoneMs[0], r.stepDoneMs[3]);
    EXPECT_LE(r.stepDoneMs[3], r.totalMs);
}

// Continuous drilling leaves the head rising while the table moves: after a short hop it is not
// yet at the top and the next hole starts with the slow descent from where it is, which is slower
// than a hop long enough for the head to reach the top.
TEST(CycleTimeEstimate, AShortHopInContinuousDrillingCostsASlowDescentFromHalfWay)
{
    Estimated shortHop;
    shortHop.program.Append(Hole(10000, 10000, 0));
    shortHop.program.Append(Hole(10300, 10000));
    Estimated longHop;
    longHop.program.Append(Hole(10000, 10000, 0));
    longHop.program.Append(Hole(13000, 10000));
    EXPECT_GT(shortHop.Run().drillingMs, longHop.Run().drillingMs + 500);
}

TEST(CycleTimeEstimate, ARunThatCannotEndIsSaid)
{
    const struct {
        const char* name;
        InputFunction unwired;
    } cases[] = {
        {"no end-of-cycle signal", InputFunction::SyncSignal2},
        {"no bottom switch", InputFunction::DrillAtBottom},
        {"no top switch for the last raise", InputFunction::DrillAtTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Estimated e;
        e.program.Append(Hole(10000, 10000));
        EXPECT_FALSE(e.Run().endless);
        e.build.params.InputMask[static_cast<std::size_t>(c.unwired)] = 0;
        EXPECT_TRUE(e.Run().endless);
    }
}

} // namespace
} // namespace vantor
