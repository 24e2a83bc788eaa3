// The cycle-time estimate against the simulated machine: every sample and a set of generated
// programs, on machines built and set up in different ways, played with every worker as the
// command line plays them; the estimate must come within 2 % of the machining clock.
#include "app/cycle_time_estimate.h"

#include "app/machine_timings.h"
#include "app/program_document.h"
#include "machine/machine_io.h"
#include "app/run_commands.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/sim_rig.h"
#include "sim/standard_machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Plays whole programs on a simulated machine in virtual time and compares the machining clock
// with the estimate made beforehand from the same program and the same build. One helper loads,
// estimates and plays; thin wrappers feed it a sample file or generated text. Two tests cross
// these programs with a list of altered machines, so a timing rule that the estimate misses shows
// up under the setting that exercises it. The estimate must be taken before the play, while origin
// and head are still at their starting values.
struct Played {
    double machiningMs = 0;
    bool finished = false;
    CycleTimeEstimate estimate;
};

// Loads the program on the rig's machine, estimates it, then plays it as `vantor-cli run --fast`
// does: clamps closed, F4, F4 again after each program stop, until the part is done.
Played PlayAndEstimate(const StandardMachine& build, const std::function<void(CMardekDoc&)>& load, bool dry)
{
    RecordingPrompter prompter;
    // Questions raised during the play are answered with yes, so no prompt can hold up an
    // unattended run.
    prompter.defaultAnswer = MessageAnswer::Yes;
    MemoryCounterStore counters;
    counters.CreateKey();
    RecordingTerminator terminator;
    SimRig rig(build, RigTime::Virtual, prompter, counters, terminator);
    CMardekDoc doc(rig.machine, rig.files);
    load(doc);
    EXPECT_TRUE(prompter.Messages().empty()) << "the program did not load cleanly";
    // The program is moved out of the document, which must not be used for it afterwards; the
    // estimate below reads the rig's steps instead.
    rig.TakeProgram(std::move(doc.Program), doc.Values);

    Played played;
    EstimateStart start;
    start.dryRun = dry;
    start.workOriginX = rig.machine.State.WorkOriginX.load();
    start.workOriginY = rig.machine.State.WorkOriginY.load();
    start.headHeight = build.sim.head.top;
    played.estimate = EstimateCycleTime(rig.steps, build.params, build.advanced, TimingsOf(build.sim), start);

    MachineState& s = rig.machine.State;
    // Both axes are marked as homed without playing a homing, which would be no part of the time
    // being compared.
    s.HomedX = true;
    s.HomedY = true;
    s.DryRun = dry;
    rig.SkipQuietStretches(true);
    SetOutputBits(rig.machine, OutputFunctionMask(rig.machine.Params, OutputFunction::ClampClose));
    // Waits for the clamps to be really closed, not just switched on. The slowest machine in the
    // list takes 700 ms for this, well within the limit of 3000.
    rig.PlayUntil([&] { return rig.card.ClampClosedNow(); }, 3000);
    // A leg ends at a program stop or at the end of the part. A generated program has at most one
    // M00 in each of its eight blocks, so 20 legs are ample, and the bound keeps a program that
    // never finishes from looping forever.
    for (int leg = 0; leg < 20 && !played.finished; ++leg) {
        // A refused start leaves finished false, which the caller reports as a failure.
        if (!StartAutomaticMachining(rig.machine))
            break;
        rig.PlayUntilStopped(24 * 3'600'000);
        // A finished part is recognised by the part counter; a dry run may also end by the
        // executor having nothing left to do.
        played.finished = s.PartsDone.load() == 1 || (dry && !rig.executor.RunUnfinished());
        rig.PlayForMs(500);
    }
    // Read once after the last leg, because the estimate covers the whole program and not a single
    // leg.
    played.machiningMs = s.ElapsedMs.load();
    return played;
}

Played PlaySample(const StandardMachine& build, const std::string& sample, bool dry)
{
    return PlayAndEstimate(
        build, [&](CMardekDoc& doc) { EXPECT_TRUE(doc.LoadFile(std::string(VANTOR_SOURCE_DIR) + "/examples/" + sample)); },
        dry);
}

Played PlayText(const StandardMachine& build, const std::string& text, bool dry)
{
    return PlayAndEstimate(build, [&](CMardekDoc& doc) { doc.Load(text, std::nullopt); }, dry);
}

// The machines: the workshop machine as built, and set up or built otherwise in every way the
// timing depends on.
struct MachineCase {
    const char* name;
    std::function<void(StandardMachine&)> change;
    // Defaults to false so that only the dry-run row has to give it.
    bool dry = false;
};

std::vector<MachineCase> MachineCases()
{
    return {
        {"workshop machine", [](StandardMachine&) {}},
        {"slow table", [](StandardMachine& m) {
             m.params.MachiningSpeed = 8000;
             m.params.MachiningAccel = 20000;
         }},
        {"separate axis moves, start speed", [](StandardMachine& m) {
             m.advanced.SeparateXYMoves = 1;
             m.params.StartSpeed = 4000;
         }},
        {"small steps slowed, short chains", [](StandardMachine& m) {
             m.params.SlowSmallSteps = 1;
             m.params.MaxChainStep = 20;
         }},
        {"long chains, move delay and drill stop pause", [](StandardMachine& m) {
             m.params.MaxChainStep = 120;
             m.params.MoveDelayMs = 40;
             m.params.PauseAfterDrillStopMs = 250;
         }},
        {"no feed interrupt, slow feed", [](StandardMachine& m) {
             m.params.DrillTimeMs = 0;
             m.params.DrillPauseMs = 0;
             m.sim.head.slowRate = 12;
         }},
        {"chip breaking often, deep stroke", [](StandardMachine& m) {
             m.params.DrillTimeMs = 120;
             m.params.DrillPauseMs = 60;
             m.sim.head.bottom = -15;
         }},
        {"slow pneumatics, clamps without feedback", [](StandardMachine& m) {
             // These delays are in microseconds, 700 ms and 450 ms, while the repositioning delay
             // below is in milliseconds and, at 900, longer than either.
             m.sim.clampDelayUs = 700000;
             m.sim.holdDownDelayUs = 450000;
             m.advanced.SkipClampReleaseCheck = 1;
             m.advanced.RepositionDelayMs = 900;
         }},
        {"dry run", [](StandardMachine&) {}, true},
    };
}

// Programs of random points, hole lines, close chains, dwells, stops, tool changes, clamps and a
// repositioning, kept on the plate and within the table's travel.
std::string GeneratedProgram(unsigned seed)
{
    // A fixed seed makes the text repeatable within one build, which the caller relies on when it
    // generates it twice. Another compiler or standard library may draw different numbers, as the
    // distribution and the order of argument evaluation are left to them.
    std::mt19937 random(seed);
    auto between = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    std::string text = "生成的程序\n%X800Y500\nT1D8\nM10\n";
    // The longest block is the three-hole chain, about 45 characters, so 96 leaves room for it.
    char line[96];
    for (int block = 0; block < 8; ++block) {
        // The ranges leave space for the offsets added below: a hole line can reach X 600 + 150 =
        // 750 and a chain Y 400 + 30 = 430, both inside 800 by 500.
        const int x = between(20, 600);
        const int y = between(20, 400);
        switch (between(0, 6)) {
        case 0:
            std::snprintf(line, sizeof line, "G00X%dY%dM80\n", x, y);
            break;
        case 1:
            std::snprintf(line, sizeof line, "G00X%dY%dM80\nG01X%dY%dL%d\n", x, y, x + between(10, 150), y,
                          between(2, 6));
            break;
        case 2: {
            // A chain of close holes: the drill keeps running, the head may not reach the top.
            std::snprintf(line, sizeof line, "G00X%dY%dM80\nG00X%dY%dM80\nG00X%dY%dM80\n", x, y, x + between(3, 12), y,
                          x + between(13, 40), y + between(0, 30));
            break;
        }
        case 3:
            std::snprintf(line, sizeof line, "G00X%dY%dM80\nG04P%d\n", x, y, between(50, 900));
            break;
        case 4:
            std::snprintf(line, sizeof line, "G00X%dY%dM80\nM00\n", x, y);
            break;
        case 5:
            std::snprintf(line, sizeof line, "T%dD%d\nG00X%dY%dM80\n", between(2, 5), between(4, 12), x, y);
            break;
        default:
            std::snprintf(line, sizeof line, "M11\nG00X%dY%d\nM10\nG00X%dY%dM80\n", x, y, x + 5, y + 5);
            break;
        }
        text += line;
    }
    // Only even seeds get the repositioning, so the twelve programs split evenly between those
    // with and without it.
    if (seed % 2 == 0)
        text += "G00X700Y200M80\nG05U300\nG00X420Y220M80\nG01X520Y220L3\n";
    text += "M11\nM02\n";
    return text;
}

void ExpectWithinTwoPercent(const Played& played)
{
    // A failed assertion leaves only this helper, so the loops in the tests go on with the next
    // program.
    ASSERT_TRUE(played.finished);
    ASSERT_FALSE(played.estimate.endless);
    // With a clock of zero the tolerance would be zero as well, and an estimate of zero would
    // pass. For a clock of 100000 ms the estimate may be off by 2000 ms.
    EXPECT_GT(played.machiningMs, 0);
    EXPECT_NEAR(played.estimate.totalMs, played.machiningMs, 0.02 * played.machiningMs);
}

TEST(CycleTimeEstimate, AgreesWithTheSimulatedMachineOnEverySampleForEveryMachine)
{
    const char* samples[] = {"arc_slots.cnc",    "bracket_subprogram.cnc", "flange.cnc", "flange_hole_circles.cnc",
                             "mounting_plate.cnc", "oversize_plate.cnc",   "panel.cnc",  "square_cutout.cnc"};
    for (const MachineCase& machine : MachineCases()) {
        // Built anew for each machine, since the change is made in place and would otherwise add
        // to the previous one. Nine machines with eight samples make 72 plays.
        StandardMachine build = MakeStandardMachine();
        machine.change(build);
        for (const char* sample : samples) {
            SCOPED_TRACE(std::string(machine.name) + ", " + sample);
            ExpectWithinTwoPercent(PlaySample(build, sample, machine.dry));
        }
    }
}

TEST(CycleTimeEstimate, AgreesWithTheSimulatedMachineOnGeneratedProgramsForEveryMachine)
{
    for (const MachineCase& machine : MachineCases()) {
        StandardMachine build = MakeStandardMachine();
        machine.change(build);
        for (unsigned seed = 1; seed <= 12; ++seed) {
            // The trace carries the full program text, so a failure can be reproduced without
            // working out what the seed produced.
            SCOPED_TRACE(std::string(machine.name) + ", program " + std::to_string(seed) + ":\n" + GeneratedProgram(seed));
            ExpectWithinTwoPercent(PlayText(build, GeneratedProgram(seed), machine.dry));
        }
    }
}

} // namespace
} // namespace vantor
