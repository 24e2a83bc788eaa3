// The executor and the clock on their own threads against the simulated machine in real time.
#include "machine/pass_runner.h"
#include "machine/run_commands.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/real_time_driver.h"
#include "sim/sim_rig.h"
#include "language/load_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

} // namespace
} // namespace vantor
