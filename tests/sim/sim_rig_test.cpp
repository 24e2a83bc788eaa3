// The rig playing whole programs with every worker: jumping through quiet stretches changes
// nothing the plate or the outputs see.
#include "app/program_document.h"
#include "machine/machine_io.h"
#include "app/run_commands.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/sim_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vantor {
namespace {

struct Played {
    std::vector<std::string> trace;     // the plate's events, positions in whole pulses
    std::vector<std::uint32_t> outputs; // every word the output terminals took, in order
    std::int64_t endUs = 0;
    std::int32_t machiningMs = 0;
    std::uint32_t parts = 0;
};

// Something the operator does once, when `when` first holds: a button pressed, a fault.
struct Intervention {
    std::function<bool(SimRig&)> when;
    std::function<void(SimRig&)> act;
};

// Plays a sample as the command line does: clamps closed, F4 at every stop, until the part is done.
Played Play(const std::string& sample, bool jump, const Intervention& intervention = {},
            const StandardMachine& build = MakeStandardMachine())
{
    RecordingPrompter prompter;
    prompter.defaultAnswer = MessageAnswer::Yes;
    MemoryCounterStore counters;
    counters.CreateKey();
    RecordingTerminator terminator;
    SimRig rig(build, RigTime::Virtual, prompter, counters, terminator);
    CMardekDoc doc(rig.machine, rig.files);
    EXPECT_TRUE(doc.LoadFile(std::string(VANTOR_SOURCE_DIR) + "/examples/" + sample));
    rig.TakeProgram(std::move(doc.Program), doc.Values);
    rig.machine.State.HomedX = true;
    rig.machine.State.HomedY = true;
    rig.SkipQuietStretches(jump);
    SetOutputBits(rig.machine, OutputFunctionMask(rig.machine.Params, OutputFunction::ClampClose));
    rig.PlayUntil([&] { return rig.card.ClampClosedNow(); }, 3000);
    bool intervened = !intervention.when;
    for (int leg = 0; leg < 10 && rig.machine.State.PartsDone.load() == 0; ++leg) {
        EXPECT_TRUE(StartAutomaticMachining(rig.machine));
        rig.PlayUntil(
            [&] {
                if (!intervened && intervention.when(rig)) {
                    intervention.act(rig);
                    intervened = true;
                }
                const MachineState& s = rig.machine.State;
                return !s.AutoRun.load() && !s.ExecutorBusy.load() && rig.executor.State() == RunState::StartOfRun;
            },
            3'600'000);
        rig.card.Release(InputFunction::PauseButton);
        rig.PlayForMs(500);
    }
    Played played;
    for (const PlateEvent& e : rig.card.PlateTrace())
        played.trace.push_back(std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(std::lround(e.x)) + " " +
                               std::to_string(std::lround(e.y)));
    for (const SimulatedCard::OutputChange& change : rig.card.OutputHistory())
        played.outputs.push_back(change.ports);
    played.endUs = rig.NowUs();
    played.machiningMs = rig.machine.State.ElapsedMs.load();
    played.parts = rig.machine.State.PartsDone.load();
    return played;
}

struct SampleCase {
    const char* sample;
    Intervention intervention;
};

// The jumps end at every signal change and stop short of every moment the executor times on the
// machining clock, so the outputs switch in the same order and the plate sees the same holes.
// Only the executor's polling delay after each signal (below a millisecond) is saved.
TEST(SimRigFastForward, JumpingThroughQuietStretchesChangesNothingThePlateOrTheOutputsSee)
{
    const Intervention pauseAtTheThirdHole{
        [](SimRig& rig) { return rig.card.HolesInPlate() == 3; },
        [](SimRig& rig) { rig.card.Press(InputFunction::PauseButton); }};
    // The pause command while the executor sleeps in the closing dwell: the executor must wake
    // when it would have, not be jumped over.
    const Intervention pauseCommandInTheDwell{
        [](SimRig& rig) {
            const std::optional<std::size_t> step = rig.executor.CurrentStep();
            return step && rig.steps[*step].Param > 0 && rig.NowUs() < rig.ExecutorWakeUs();
        },
        [](SimRig& rig) { PauseMachining(rig.machine); }};
    const SampleCase cases[] = {
        {"flange.cnc", {}},
        {"flange.cnc", pauseAtTheThirdHole},
        {"bracket_subprogram.cnc", pauseCommandInTheDwell},
        {"panel.cnc", {}},
        {"bracket_subprogram.cnc", {}},
        {"oversize_plate.cnc", {}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.sample + std::string(c.intervention.when ? " with a pause" : ""));
        const Played everyPass = Play(c.sample, false, c.intervention);
        const Played jumping = Play(c.sample, true, c.intervention);
        EXPECT_EQ(everyPass.parts, 1u);
        EXPECT_EQ(jumping.parts, 1u);
        EXPECT_EQ(jumping.trace, everyPass.trace);
        EXPECT_EQ(jumping.outputs, everyPass.outputs);
        EXPECT_NEAR(static_cast<double>(jumping.endUs), static_cast<double>(everyPass.endUs), 0.01 * everyPass.endUs);
    }
}

// Without clamp feedback a clamp step waits RepositionDelayMs at its point, timed on the machining
// clock: a jump must not carry the run past that moment.
TEST(SimRigFastForward, JumpingKeepsTheClampStepDelayOfAMachineWithoutClampFeedback)
{
    StandardMachine build = MakeStandardMachine();
    build.advanced.SkipClampReleaseCheck = 1;
    build.advanced.RepositionDelayMs = 1500;
    const Played everyPass = Play("panel.cnc", false, {}, build);
    const Played jumping = Play("panel.cnc", true, {}, build);
    EXPECT_EQ(jumping.parts, 1u);
    EXPECT_EQ(jumping.outputs, everyPass.outputs);
    EXPECT_NEAR(jumping.machiningMs, everyPass.machiningMs, 0.002 * everyPass.machiningMs);
}

} // namespace
} // namespace vantor
