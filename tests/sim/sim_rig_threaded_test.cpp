// The rig in real time: status monitor, executor and clock on their threads, as in the window.
#include "language/compiled_load.h"
#include "language/load_pipeline.h"
#include "machine/machine_io.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/sim_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vantor {
namespace {

CompiledLoad Compile(const std::vector<std::string>& source, const MachineParams& params, Prompter& prompter)
{
    CConJud jud;
    LineList lines;
    for (std::size_t i = 0; i < source.size(); ++i)
        lines.emplace_back(static_cast<std::int32_t>(i), source[i]);
    RunSyntaxCheck(jud, std::move(lines), prompter);
    return CompileLines(RunFrontEnd(jud.CheckedLines, prompter).canonicalLines, params, prompter);
}

// The start button reaches the monitor, which starts the run; the executor drills both holes,
// the bit clear of the plate between them.
TEST(SimRigThreaded, TheStartButtonStartsARunThroughTheMonitorAndEveryWorkerPlaysIt)
{
    StandardMachine build = MakeStandardMachine();
    build.sim.head.fastRate = 2000;  // a quick drill keeps the test short
    build.sim.head.slowRate = 200;
    build.params.DrillTimeMs = 10000;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    SimRig rig(build, RigTime::Real, prompter, counters, terminator);
    rig.Load(Compile({"G0X10Y10M80", "G0X120Y10M80"}, rig.machine.Params, prompter));
    rig.machine.State.HomedX = true;
    rig.machine.State.HomedY = true;
    const MachineState& state = rig.machine.State;
    rig.StartWorkers();
    // The operator clamps the plate first: a loose plate would stay behind when the table moves.
    SetOutputBits(rig.machine, OutputFunctionMask(rig.machine.Params, OutputFunction::ClampClose));
    for (int ms = 0; ms < 1000 && !rig.card.ClampClosedNow(); ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rig.card.Press(InputFunction::StartButton);
    bool done = false;
    for (int ms = 0; ms < 10000 && !done; ++ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (state.HolesDrilled.load() >= 1)
            rig.card.Release(InputFunction::StartButton);
        rig.ViewPass();
        done = state.PartsDone.load() == 1 && !state.AutoRun.load();
    }
    rig.StopWorkers();
    ASSERT_TRUE(done);
    EXPECT_EQ(state.HolesDrilled.load(), 2u);
    EXPECT_TRUE(state.MonitorOn.load()) << "the monitor took over again at the end";
    const std::vector<PlateEvent> trace = rig.card.PlateTrace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].kind, PlateEvent::Kind::Hole);
    EXPECT_NEAR(trace[0].x, 1000, 0.5);
    EXPECT_EQ(trace[1].kind, PlateEvent::Kind::Hole);
    EXPECT_NEAR(trace[1].x, 12000, 0.5);
    EXPECT_TRUE(prompter.Messages().empty());
}

} // namespace
} // namespace vantor
