// The machining clock.
#include "machine/machining_clock.h"

#include "machine/machine_context.h"
#include "platform/clock.h"

namespace vantor {

namespace {
constexpr int kIdleSleepMs = 10;
} // namespace

void CTimer::Pass()
{
    MachineState& state = machine_.State;
    if (state.TimerRun.load()) {
        // A run start that took no frequency would divide by zero; the clock's own serves then.
        std::int64_t frequency = state.CounterFrequency.load();
        if (frequency <= 0) {
            frequency = machine_.Timing.Frequency();
        }
        const std::int64_t ticks = machine_.Timing.Ticks() - state.RunStartTicks.load();
        state.ElapsedMs.store(static_cast<std::int32_t>(ticks * 1000 / frequency + state.ElapsedBaseMs.load()));
        machine_.Timing.SleepMs(1);
        return;
    }
    // Nothing to count: the elapsed time is taken from the start's counter value, so waking less
    // often only delays the first update of a run by a few milliseconds, and saves an idle
    // machine a thousand wake-ups a second.
    machine_.Timing.SleepMs(kIdleSleepMs);
}

} // namespace vantor
