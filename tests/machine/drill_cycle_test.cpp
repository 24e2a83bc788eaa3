// The drill cycle's timing: the feed interrupt pulses while the drill descends slowly.
#include "run_fixture.h"

namespace vantor::testing {
namespace {

TEST(DrillCycle, FeedInterruptPulsesAfterEveryFeedTimeUntilTheBottom)
{
    StandardMachine build = MakeStandardMachine();
    build.params.DrillTimeMs = 1000;
    build.params.DrillPauseMs = 200;
    build.sim.head.slowRate = 4;  // 11 mm of slow feed: 2.75 s of feeding
    RunFixture f(build);
    f.Load({"G0X10Y10M80"});
    ASSERT_TRUE(f.Start());
    std::vector<std::string> edges;
    bool slow = false;
    bool held = false;
    std::int64_t slowStartMs = 0;
    ASSERT_TRUE(f.PlayUntil([&] {
        const bool slowNow = f.Card().OutputOn(OutputFunction::SlowDown);
        const bool heldNow = f.Card().OutputOn(OutputFunction::DrillPause);
        if (slowNow && !slow)
            slowStartMs = f.NowMs();
        if (heldNow != held) {
            // Rounded to 10 ms: a pass takes under 2 ms of machine time.
            const std::int64_t at = (f.NowMs() - slowStartMs + 5) / 10 * 10;
            edges.push_back(std::string(heldNow ? "hold " : "feed ") + std::to_string(at));
        }
        if (slow && !slowNow)
            edges.push_back(held ? "bottom while held" : "bottom");
        slow = slowNow;
        held = heldNow;
        return f.State().HolesDrilled.load() == 1;
    }));
    EXPECT_EQ(edges, (std::vector<std::string>{"hold 1000", "feed 1200", "hold 2200", "feed 2400", "bottom"}));
}

TEST(DrillCycle, DrillNotAtTheTopStartsTheSlowDescentAtOnce)
{
    StandardMachine build = MakeStandardMachine();
    build.params.DrillTimeMs = 10000;  // no feed interrupt in this hole
    RunFixture f(build);
    f.Load({"G0X10Y10M80"});
    ASSERT_TRUE(f.Start());
    // The run starts with the bit at the top; the switch is lost on the way to the hole.
    ASSERT_TRUE(f.PlayUntil([&] { return f.rig->executor.State() == RunState::WaitForMove; }));
    f.Card().StickInput(InputFunction::DrillAtTop, false);
    ASSERT_TRUE(f.PlayUntil([&] { return f.Card().OutputOn(OutputFunction::SlowDown); }));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::FastDown));
    EXPECT_EQ(f.rig->executor.State(), RunState::SlowDescent);
    const std::int64_t startMs = f.NowMs();
    ASSERT_TRUE(f.PlayUntil([&] { return f.State().HolesDrilled.load() == 1; }));
    // From the top (30 mm above the plate) to the bottom (8 mm in it) at the slow rate of 20 mm/s,
    // then back up to the slow point (3 mm above the plate) at 200 mm/s, where the hole counts.
    EXPECT_NEAR(static_cast<double>(f.NowMs() - startMs), 1900 + 55, 10);
}

} // namespace
} // namespace vantor::testing
