// The machining clock's pass.
#include "monitor_rig.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using testing::MonitorRig;

struct ClockCase {
    std::string name;
    bool timerRun;
    std::int64_t frequency;
    std::int32_t bankedMs;
    std::int32_t expectedElapsedMs;
};

// The elapsed time is the ticks since the start, converted to milliseconds, plus the banked time:
// 2499 + 60000 = 62499.
TEST(MachiningClock, ElapsedTimeIsCounterTimeSinceTheStartPlusTheBankedTime)
{
    const ClockCase cases[] = {
        {"stopped clock keeps its value", false, 1000000, 0, 42},
        {"fresh run", true, 1000000, 0, 2499},
        {"banked time is added", true, 1000000, 60000, 62499},
        {"a run start without frequency uses the clock's", true, 0, 0, 2499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorRig rig;
        MachineState& state = rig.machine.State;
        // Time passes before the start so that the start ticks are not zero. A pass that forgot to
        // subtract them would give 3199 instead of 2499.
        rig.clock.SleepMs(700);
        // The 42 is a marker: a stopped clock must leave it, and a running one must overwrite it
        // instead of adding to it.
        state.ElapsedMs.store(42);
        state.TimerRun.store(c.timerRun);
        state.RunStartTicks.store(rig.clock.Ticks());
        state.CounterFrequency.store(c.frequency);
        state.ElapsedBaseMs.store(c.bankedMs);
        Lockstep clockOnly(rig.clock);
        clockOnly.Add([&] { rig.timer.Pass(); });
        clockOnly.RunForMs(2500);  // the last pass reads the counter 2499 ms after the start
        EXPECT_EQ(state.ElapsedMs.load(), c.expectedElapsedMs);
    }
}

} // namespace
} // namespace vantor
