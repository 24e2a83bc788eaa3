// The monitor and the clock on their own threads, against the simulated machine in real time.
#include "monitor_rig.h"

#include "machine/pass_runner.h"
#include "platform/posix/steady_clock.h"
#include "sim/real_time_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace vantor {
namespace {

// Polls in real time; false when `done` did not come true within the limit.
bool WaitFor(const std::function<bool()>& done, int limitMs = 5000)
{
    // The limit counts sleeps, not measured time; a sleep may last longer than 1 ms, so the real
    // wait can exceed limitMs.
    for (int ms = 0; ms < limitMs; ++ms) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look after the final sleep, and the only one when limitMs is 0.
    return done();
}

TEST(MonitorRunnersThreaded, MonitorAndClockServeAJogUntilStoppedByFlagAndJoin)
{
    const MachineParams params = testing::RigParams();
    SimulatedCard card(MachineFor(params, AdvancedSettings{}));
    SteadyClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine(card, clock, prompter, counters);
    machine.Params = params;
    HomingRequestRecorder homing;
    CStsThread monitor(machine, homing);
    CTimer timer(machine);
    MachineState& state = machine.State;
    state.MonitorOn.store(true);
    // The start tick and the frequency come from the same clock and are stored before any thread
    // runs, so the first timer pass already finds them.
    state.RunStartTicks.store(clock.Ticks());
    state.CounterFrequency.store(clock.Frequency());
    state.TimerRun.store(true);

    RealTimeDriver driver(card);
    // The runners call into `monitor` and `timer` by reference, so both must outlive the threads.
    PassRunner monitorRunner([&] { monitor.Pass(); });
    PassRunner timerRunner([&] { timer.Pass(); });
    driver.Start();
    monitorRunner.Start();
    timerRunner.Start();

    card.Press(InputFunction::JogSpeed1);
    card.Press(InputFunction::JogXPlus);
    // EXPECT rather than ASSERT, so that a timeout here still reaches the Stop calls below.
    EXPECT_TRUE(WaitFor([&] { return state.MachinePosX.load() > 20500; }));
    EXPECT_EQ(state.JogDirX.load(), 1);
    card.Release(InputFunction::JogXPlus);
    // Both are awaited because the jog flag and the axis are separate: the axis may still be
    // slowing down when the flag is already 0.
    EXPECT_TRUE(WaitFor([&] { return state.JogDirX.load() == 0 && !(card.GetAxisStatus(1) & Card::kMoving); }));
    EXPECT_TRUE(WaitFor([&] { return state.ElapsedMs.load() > 0; }));

    // The driver stops last, so simulated time keeps running while the two runners finish.
    monitorRunner.Stop();
    timerRunner.Stop();
    driver.Stop();
    EXPECT_FALSE(monitorRunner.Running());
    EXPECT_FALSE(timerRunner.Running());
    const std::int32_t elapsed = state.ElapsedMs.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The test leaves TimerRun set, so a timer thread still making passes could raise the value
    // during the 5 ms sleep.
    EXPECT_EQ(state.ElapsedMs.load(), elapsed) << "the clock thread has ended";
}

} // namespace
} // namespace vantor
