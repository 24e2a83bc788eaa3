// Pausing a run: the safe stop, resuming where it stopped, and breakpoint machining.
#include "run_fixture.h"

namespace vantor::testing {
namespace {

// Holes 10 mm apart, close enough to drill continuously.
const std::vector<std::string> kRow = {"G0X10Y10M80", "G0X20Y10M80", "G0X30Y10M80", "G0X40Y10M80", "G0X50Y10M80"};

TEST(ExecutorPause, PauseWhileDrillingStopsAfterTheSafeStopTime)
{
    RunFixture f;
    f.Load(kRow);
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.PlayUntil([&] { return f.Card().OutputOn(OutputFunction::Drilling) && f.Card().DrillHeight() > 5; }));
    f.Card().Press(InputFunction::PauseButton);
    const std::int64_t pressedMs = f.NowMs();
    ASSERT_TRUE(f.PlayUntil([&] { return !f.State().AutoRun.load(); }, 5000));
    const std::int64_t stoppedAfter = f.NowMs() - pressedMs;
    EXPECT_GE(stoppedAfter, 300);
    EXPECT_LE(stoppedAfter, 320);
    EXPECT_TRUE(f.State().Interrupted.load());
    EXPECT_TRUE(f.State().ResumeAvailable.load());
    EXPECT_TRUE(f.Card().OutputOn(OutputFunction::PauseLamp));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::MachiningLamp));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::SlowDown));
    EXPECT_EQ(f.State().BreakpointHoles.load(), f.State().HolesDrilled.load());
}

} // namespace
} // namespace vantor::testing
