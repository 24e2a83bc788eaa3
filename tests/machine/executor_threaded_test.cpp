// The executor and the clock on their own threads against the simulated machine in real time.
#include "machine/card.h"
#include "machine/homing_launcher.h"
#include "machine/pass_runner.h"
#include "machine/status_monitor.h"
#include "machine/run_commands.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/real_time_driver.h"
#include "sim/sim_rig.h"
#include "language/load_pipeline.h"
#include "recording_card.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantor {
namespace {

// Polls in real time, doing the view's work meanwhile; false when `done` did not come true.
bool ServeViewUntil(SimRig& rig, const std::function<bool()>& done, int limitMs = 10000)
{
    for (int ms = 0; ms < limitMs; ++ms) {
        rig.ViewPass();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

CompiledLoad Compile(const std::vector<std::string>& source, const MachineParams& params, Prompter& prompter)
{
    CConJud jud;
    LineList lines;
    for (std::size_t i = 0; i < source.size(); ++i)
        lines.emplace_back(static_cast<std::int32_t>(i), source[i]);
    RunSyntaxCheck(jud, std::move(lines), prompter);
    return CompileLines(RunFrontEnd(jud.CheckedLines, prompter).canonicalLines, params, prompter);
}

TEST(ExecutorThreaded, RunnerPlaysAProgramThroughAPauseAndAResume)
{
    StandardMachine build = MakeStandardMachine();
    build.sim.head.fastRate = 2000;  // a quick drill keeps the test short
    build.sim.head.slowRate = 200;
    build.params.DrillTimeMs = 10000;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    SimRig rig(build, RigTime::Real, prompter, counters, terminator);
    rig.Load(Compile({"G0X10Y10M80", "G0X20Y10M80", "G0X120Y10M80", "G0X130Y10M80"}, rig.machine.Params, prompter));
    rig.machine.State.HomedX = true;
    rig.machine.State.HomedY = true;
    MachineState& state = rig.machine.State;

    RealTimeDriver driver(rig.card);
    PassRunner executorRunner([&] { rig.executor.Pass(); });
    PassRunner timerRunner([&] { rig.timer.Pass(); });
    driver.Start();
    executorRunner.Start();
    timerRunner.Start();

    ASSERT_TRUE(StartAutomaticMachining(rig.machine));
    ASSERT_TRUE(ServeViewUntil(rig, [&] { return state.HolesDrilled.load() >= 1; }));
    PauseMachining(rig.machine);
    EXPECT_FALSE(state.AutoRun.load());
    EXPECT_TRUE(state.ResumeAvailable.load());
    const std::uint32_t holesAtPause = state.HolesDrilled.load();
    EXPECT_LT(holesAtPause, 4u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(StartAutomaticMachining(rig.machine));
    ASSERT_TRUE(ServeViewUntil(rig, [&] { return state.PartsDone.load() == 1 && !state.AutoRun.load(); }));

    executorRunner.Stop();
    timerRunner.Stop();
    driver.Stop();
    EXPECT_EQ(state.HolesDrilled.load(), 4u);
    EXPECT_GT(state.ElapsedMs.load(), 0);
    EXPECT_TRUE(prompter.Messages().empty());
}

// Pause pressed while the executor waits inside a pass (the repositioning delay, with the clamps
// already open, before the clamp move; or a dwell before a move): once the command has returned,
// nothing moves any more, although the wait would have run out long after.
TEST(ExecutorThreaded, PauseDuringAWaitInsideAPassLeavesNothingMovingOnceItReturns)
{
    const struct {
        const char* name;
        std::vector<std::string> program;
        RunState waitIn;  // the state the executor waits in while at the third step
        std::function<bool(SimRig&)> waiting;
    } cases[] = {
        {"repositioning delay", {"M10", "G0X20Y10M80", "G5U50", "G0X80Y10M80"}, RunState::MoveClamps,
         [](SimRig& rig) { return rig.card.HoldDownClosedNow() && !rig.card.ClampClosedNow(); }},
        // The dwell is slept at the fetch of its step, after the drill stop; a dwell cut short is
        // given back.
        {"dwell", {"M10", "G0X20Y10M80", "G4P1500", "G0X80Y10M80"}, RunState::NextStep,
         [](SimRig& rig) { return rig.machine.State.HolesDrilled.load() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandardMachine build = MakeStandardMachine();
        build.advanced.SkipClampReleaseCheck = 1;
        build.advanced.RepositionDelayMs = 1500;
        build.sim.head.fastRate = 2000;
        build.sim.head.slowRate = 400;
        RecordingPrompter prompter;
        MemoryCounterStore counters;
        RecordingTerminator terminator;
        testing::RecordingCard recorder;
        SimRig rig(build, RigTime::Real, prompter, counters, terminator, &recorder);
        recorder.Wrap(rig.card);
        rig.Load(Compile(c.program, rig.machine.Params, prompter));
        MachineState& state = rig.machine.State;
        state.HomedX = true;
        state.HomedY = true;
        HomingRequestRecorder homing;
        CStsThread monitor(rig.machine, homing);

        RealTimeDriver driver(rig.card);
        PassRunner monitorRunner([&] { monitor.Pass(); });
        PassRunner executorRunner([&] { rig.executor.Pass(); });
        PassRunner timerRunner([&] { rig.timer.Pass(); });
        driver.Start();
        monitorRunner.Start();
        executorRunner.Start();
        timerRunner.Start();

        ASSERT_TRUE(StartAutomaticMachining(rig.machine));
        // Only shared state is looked at while the runners run.
        ASSERT_TRUE(ServeViewUntil(rig, [&] { return c.waiting(rig); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        PauseMachining(rig.machine);
        const std::vector<std::string> callsAtReturn = recorder.Calls();
        const std::int32_t x = rig.card.GetPos(kAxisX);
        const std::int32_t y = rig.card.GetPos(kAxisY);
        std::this_thread::sleep_for(std::chrono::milliseconds(1800));

        executorRunner.Stop();
        monitorRunner.Stop();
        timerRunner.Stop();
        driver.Stop();
        EXPECT_EQ(recorder.Calls(), callsAtReturn) << "no move was commanded after the command returned";
        EXPECT_EQ(rig.card.GetPos(kAxisX), x);
        EXPECT_EQ(rig.card.GetPos(kAxisY), y);
        EXPECT_EQ(rig.card.Velocity(kAxisX), 0.0);
        EXPECT_EQ(rig.card.Velocity(kAxisY), 0.0);
        EXPECT_EQ(state.HolesDrilled.load(), 1u);
        EXPECT_TRUE(state.ResumeAvailable.load());
        EXPECT_TRUE(state.MonitorOn.load());
        EXPECT_EQ(rig.executor.CurrentStep(), std::optional<std::size_t>(c.waitIn == RunState::NextStep ? 1 : 2));
        EXPECT_EQ(rig.executor.InterruptedIn(), c.waitIn);
        EXPECT_EQ(rig.executor.ListPosition(), 3u - (c.waitIn == RunState::NextStep ? 1u : 0u))
            << "a resumed run takes up the repositioning, or dwells again";
    }
}

} // namespace
} // namespace vantor
