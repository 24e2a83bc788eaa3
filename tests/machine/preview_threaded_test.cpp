// The preview command and its thread: the refusals, the start, and stoppers that wait for the end
// steps.
#include "machine/preview_runner.h"

#include "language/compiled_program.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "platform/clock.h"
#include "sim_machine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vantor {
namespace {

// Holds every sleep of the walk until the test lets go, or until the walk is told to stop.
class GateClock : public Clock {
public:
    // The walk's run flag; the clock is built before the context that holds it.
    const std::atomic<bool>* running = nullptr;
    // This clock never advances: time read from it stays at 0 however long a sleep is held.
    std::int64_t Ticks() override { return 0; }
    std::int64_t Frequency() override { return 1000; }
    void SleepMs(int) override
    {
        // Counted before the wait, so a test that sees the count rise knows the walk is inside the
        // sleep.
        ++sleeps;
        // Watching the run flag as well lets a stop release the walk while the gate is still shut.
        // `running` must be set before the first sleep, as it is read here unchecked.
        while (!open && running->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void FilterWaitMicroseconds(std::int64_t) override {}

    std::atomic<bool> open{false};
    std::atomic<int> sleeps{0};
};

// Holds two contexts on one simulated card. `m.machine` has the simulation's own clock, while
// `gated` has the gate clock and a State of its own. The members refer to earlier ones, so their
// order matters.
struct PreviewCommandFixture {
    PreviewCommandFixture()
    {
        // Fifty holes in a row along X, from 0 to 98000 in steps of 2000.
        for (int i = 0; i < 50; ++i) {
            CPunchPoint step;
            step.X = 2000 * i;
            step.Drill = 1;
            program.Append(step);
        }
        m.machine.State.MonitorOn = true;
        gate.running = &gated.State.PreviewRunning;
    }
    SimMachine m;
    GateClock gate;
    MachineContext gated{m.card, gate, m.prompter, m.counters};
    CompiledProgram program;
    PreviewRunner runner{m.machine, program};
};

TEST(PreviewThreaded, RefusedDuringARunOrAfterAnInterruption)
{
    struct Case {
        const char* name;
        bool autoRun, interrupted;
    };
    // Each case sets just one flag, so either alone must be enough to refuse. The fixture is new
    // each time, which keeps the message count at one.
    for (const Case& c : {Case{"run in progress", true, false}, Case{"run interrupted", false, true}}) {
        PreviewCommandFixture f;
        f.m.machine.State.AutoRun = c.autoRun;
        f.m.machine.State.Interrupted = c.interrupted;
        PreviewCommand(f.m.machine, f.runner);
        ASSERT_EQ(f.m.prompter.Messages().size(), 1u) << c.name;
        EXPECT_EQ(f.m.prompter.Messages()[0].text, "正在自动加工,不能进入其他模式!") << c.name;
        EXPECT_EQ(f.m.prompter.Messages()[0].caption, "系统警告") << c.name;
        EXPECT_EQ(f.m.prompter.Messages()[0].icon, MessageIcon::Error) << c.name;
        EXPECT_FALSE(f.m.machine.State.PreviewRunning.load()) << c.name;
        // The hole's mark is still 1; a preview that runs to its end leaves 3 on the last hole.
        EXPECT_EQ(DoneMarkOf(f.program[0]), 1) << c.name;
    }
}

TEST(PreviewThreaded, DoesNothingWhileModeIsThree)
{
    PreviewCommandFixture f;
    // 3 is the mode a running preview sets itself, so this stands for a second command during a
    // preview. It is dropped without a message, and the monitor, which a started preview switches
    // off, stays on.
    f.m.machine.State.Mode = 3;
    PreviewCommand(f.m.machine, f.runner);
    EXPECT_TRUE(f.m.prompter.Messages().empty());
    EXPECT_FALSE(f.m.machine.State.PreviewRunning.load());
    EXPECT_TRUE(f.m.machine.State.MonitorOn.load());
}

TEST(PreviewThreaded, StopWaitsForTheEndSteps)
{
    PreviewCommandFixture f;
    f.gated.Params = f.m.machine.Params;
    f.gated.State.MonitorOn = true;
    // A planted wrong position: it can match the card again below only if the end steps read it
    // afresh.
    f.gated.State.MachinePosX = 777;
    // Hides the fixture's runner, which belongs to the other context and would not meet the gate.
    PreviewRunner runner(f.gated, f.program);
    MachineState& s = f.gated.State;
    PreviewCommand(f.gated, runner);
    // The walk is held in its first sleep, inside the first move.
    for (int i = 0; i < 5000 && f.gate.sleeps.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(f.gate.sleeps.load(), 1);
    EXPECT_EQ(s.Mode.load(), 3);
    EXPECT_FALSE(s.MonitorOn.load());
    EXPECT_TRUE(s.PreviewRunning.load());
    // The checks follow with no wait in between, so Stop may return only once the end steps are
    // done. The gate is never opened here; the cleared run flag frees the walk.
    runner.Stop();
    EXPECT_FALSE(s.PreviewRunning.load());
    EXPECT_EQ(s.Mode.load(), 0);
    EXPECT_TRUE(s.MonitorOn.load());
    EXPECT_EQ(s.MachinePosX.load(), f.m.card.GetPos(1));
    EXPECT_EQ(f.gate.sleeps.load(), 1) << "the walk went on after the stop";
}

TEST(PreviewThreaded, ANewPreviewAfterTheLastEndedStartsAgain)
{
    PreviewCommandFixture f;
    MachineState& s = f.m.machine.State;
    PreviewCommand(f.m.machine, f.runner);
    // Allows about five seconds for a walk that nothing holds back.
    for (int i = 0; i < 5000 && s.PreviewRunning.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(s.PreviewRunning.load());
    EXPECT_EQ(DoneMarkOf(f.program[49]), 3);
    s.Drilled.Clear();
    PreviewCommand(f.m.machine, f.runner);
    // The stop may catch the second walk at any point, so only the state after the end steps is
    // checked, not the marks.
    f.runner.Stop();
    EXPECT_EQ(s.Mode.load(), 0);
    EXPECT_TRUE(s.MonitorOn.load());
}

} // namespace
} // namespace vantor
