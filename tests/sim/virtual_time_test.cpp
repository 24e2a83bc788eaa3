// Virtual time: the clock plays the machine on; the lockstep harness; the real-time driver.
#include "sim/lockstep.h"
#include "sim/real_time_driver.h"
#include "sim/simulated_card.h"
#include "sim/virtual_clock.h"
#include "sim/worker_lockstep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vantor {
namespace {

// The clock is handed the card, so each wait on the clock also plays the machine on. 1000 ms plus
// 200000 µs make 1200000 ticks, one tick per microsecond as the frequency says.
TEST(VirtualClock, SleepsAndBusyWaitsAdvanceTimeAndTheMachine)
{
    SimulatedCard card;
    VirtualClock clock(&card);
    // The last argument is the target position, not a distance: the axis starts at 20000, so 10000
    // pulses remain. With 0.1 s ramps at both ends and 0.9 s at 10000 pulses/s the move lasts 1.1
    // s, inside the 1.2 s played below.
    card.TMove(1, 10000, 100000, 30000);
    clock.SleepMs(1000);
    clock.BusyWaitMicroseconds(200000);
    EXPECT_EQ(clock.Ticks(), 1200000);
    EXPECT_EQ(clock.Frequency(), 1000000);
    EXPECT_EQ(card.NowUs(), 1200000);
    EXPECT_EQ(card.GetPos(1), 30000) << "a 1.1 s move is over";
    clock.SleepMs(0);
    EXPECT_EQ(clock.Ticks(), 1200000) << "a zero sleep only yields";
}

// Two rounds sleep 10 ms each and bring the time to 20 ms; five idle rounds of 1 ms then fill up
// the 25. That makes seven "ab" pairs. Without the idle millisecond the run would never end once
// both passes stop sleeping.
TEST(Lockstep, PassesRunInTurnAndIdleRoundsStillMoveTime)
{
    VirtualClock clock;
    Lockstep lockstep(clock);
    std::vector<char> order;
    lockstep.Add([&] { order.push_back('a'); });
    lockstep.Add([&] {
        order.push_back('b');
        if (order.size() <= 4) {
            clock.SleepMs(10);  // the first two rounds sleep, the rest are idle
        }
    });
    lockstep.RunForMs(25);
    EXPECT_EQ(std::string(order.begin(), order.end()), "ababababababab");
    EXPECT_EQ(clock.NowUs(), 25000);
    lockstep.RunForMs(2);
    EXPECT_EQ(clock.NowUs(), 27000) << "rounds in which nobody sleeps move 1 ms";
}

TEST(Lockstep, RunUntilStopsAtTheConditionOrTheTimeout)
{
    SimulatedCard card;
    VirtualClock clock(&card);
    Lockstep lockstep(clock);
    lockstep.Add([&] { clock.SleepMs(1); });
    // From 20000 this is 1000 pulses, just the two 500-pulse ramps of 0.1 s each, so the condition
    // first holds near 200 ms. The tolerance leaves room for the 1 ms steps.
    card.TMove(2, 10000, 100000, 21000);
    EXPECT_TRUE(lockstep.RunUntil([&] { return card.GetPos(2) == 21000; }, 5000));
    EXPECT_NEAR(clock.NowUs(), 200000, 5000);
    // The timeout counts from this call, not from time zero: 200 ms plus 50 gives the 250 checked
    // next.
    EXPECT_FALSE(lockstep.RunUntil([] { return false; }, 50));
    EXPECT_NEAR(clock.NowUs(), 250000, 5000);
}

TEST(Lockstep, TheSameScriptGivesTheSameMachineEveryRun)
{
    auto play = [] {
        SimulatedCard card;
        VirtualClock clock(&card);
        Lockstep lockstep(clock);
        lockstep.Add([&] {
            if (clock.NowUs() == 0) {
                card.LineMove(1, 31234, 2, 27777, 500, 12000, 90000);
            }
            // The exact comparison works because the passes advance in steps of 250 µs and 400000
            // is 1600 of them. A step that does not divide 400000 would skip the speed change
            // without any error.
            if (clock.NowUs() == 400000) {
                card.ChangeSpeed(1, 3000, 50000);
            }
            clock.BusyWaitMicroseconds(250);
        });
        lockstep.RunForMs(700);
        return std::vector<double>{card.PhysicalPosition(1), card.PhysicalPosition(2), card.Velocity(1)};
    };
    // Each call builds its own card, clock and lockstep, so nothing carries over. The doubles are
    // compared without tolerance: the two runs must agree to the last bit.
    EXPECT_EQ(play(), play());
}

TEST(RealTimeDriverThreaded, PlaysTheMachineOnUntilStopped)
{
    SimulatedCard card;
    RealTimeDriver driver(card);
    driver.Start();
    EXPECT_TRUE(driver.Running());
    // The huge acceleration brings the axis to speed at once, so the 20 ms awaited below move it
    // about 200 pulses past its start at 20000.
    card.VMove(1, 10000, 1e9, +1);
    while (card.NowUs() < 20000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    driver.Stop();
    EXPECT_FALSE(driver.Running());
    // Read after Stop has returned; if the driver still played on, the 5 ms of real sleep would
    // move the card's time away from this value.
    const std::int64_t stoppedAt = card.NowUs();
    EXPECT_GT(card.GetPos(1), 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(card.NowUs(), stoppedAt);
}

} // namespace
} // namespace vantor

namespace vantor {
namespace {

// Each worker lives on its own timeline: a long sleep of one delays nobody else, the next pass is
// always that of the worker furthest behind, and the machine is played up to the caller's time.
TEST(WorkerLockstep, WorkersInterleaveAsOnThreadsAndTheMachineFollowsTheCaller)
{
    SimulatedCard card;
    WorkerLockstep lockstep;
    card.FollowTime(&lockstep);
    std::vector<std::string> log;
    lockstep.Add(
        [&] {
            log.push_back("fast@" + std::to_string(lockstep.Ticks() / 1000));
            lockstep.SleepMs(1);
        },
        100);
    lockstep.Add(
        [&] {
            log.push_back("slow@" + std::to_string(lockstep.Ticks() / 1000));
            card.GetPos(1);  // the machine is brought to this worker's time
            EXPECT_EQ(card.NowUs(), lockstep.Ticks());
            lockstep.SleepMs(3);
        },
        100);
    // The earliest timeline runs next, and a tie goes to the worker added first. At 3 ms both are
    // due: fast runs and moves to 4 ms, then slow runs and moves to 6, which leaves 4 ms as the
    // earliest time and ends the loop.
    while (lockstep.NowUs() < 4000)
        lockstep.RunPass();
    EXPECT_EQ(log, (std::vector<std::string>{"fast@0", "slow@0", "fast@1", "fast@2", "fast@3", "slow@3"}));
    EXPECT_EQ(lockstep.NowUs(), 4000);
    EXPECT_EQ(lockstep.WakeUs(1), 6000) << "the slow worker sleeps on";
    // The lockstep is declared after the card and so destroyed before it; the card must let go of
    // it first.
    card.FollowTime(nullptr);
}

TEST(WorkerLockstep, APassThatNeverSleepsStillTakesTimeAndJumpsMoveEveryoneBehind)
{
    WorkerLockstep lockstep;
    int passes = 0;
    lockstep.Add([&] { ++passes; }, 250);
    lockstep.Add([&] { lockstep.SleepMs(10); }, 100);
    while (lockstep.NowUs() < 1000)
        lockstep.RunPass();
    EXPECT_EQ(passes, 4) << "four passes of 250 µs each";
    // The first worker stands at 1000 µs and is lifted to 5000. The second sleeps until 10000 and
    // keeps its time.
    lockstep.JumpTo(5000);
    EXPECT_EQ(lockstep.NowUs(), 5000);
    EXPECT_EQ(lockstep.WakeUs(1), 10000) << "a worker ahead of the jump stays ahead";
    // Outside a pass the caller is the driver: it starts from the earliest timeline.
    lockstep.SleepMs(2);
    EXPECT_EQ(lockstep.CallerTimeUs(), 7000);
    EXPECT_EQ(lockstep.NowUs(), 5000) << "the driver's sleep moves no worker";
}

} // namespace
} // namespace vantor
