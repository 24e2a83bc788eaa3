// A simulated machine in virtual time with a program loaded from source text.
#pragma once

#include "language/compiled_load.h"
#include "language/load_pipeline.h"
#include "machine/run_commands.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "plate_watch.h"
#include "recording_card.h"
#include "sim/sim_rig.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor::testing {

// The standard machine with its lamps and signals wired to outputs 9 to 12, which the standard
// machine leaves to programs: machining 9, pause 10, material alarm 11, drill start 12.
inline StandardMachine MachineWithLamps()
{
    StandardMachine build = MakeStandardMachine();
    const std::pair<OutputFunction, int> lamps[] = {{OutputFunction::MachiningLamp, 9},
                                                    {OutputFunction::PauseLamp, 10},
                                                    {OutputFunction::MaterialAlarm, 11},
                                                    {OutputFunction::DrillStart, 12}};
    for (const auto& [function, port] : lamps)
        build.params.OutputMask[static_cast<std::size_t>(function)] = 1 << (port - 1);
    build.Rewire();
    return build;
}

// Source lines in, a started run out. Edit `build` (or use Configure) before Load and Start; the
// rig is made by the first Load.
class RunFixture {
public:
    explicit RunFixture(StandardMachine machineBuild = MachineWithLamps()) : build(std::move(machineBuild))
    {
        prompter.defaultAnswer = MessageAnswer::Yes;
        counters.CreateKey();
    }

    void Load(const std::vector<std::string>& source)
    {
        if (!rig) {
            rig = std::make_unique<SimRig>(build, RigTime::Virtual, prompter, counters, terminator, &recorder);
            recorder.Wrap(rig->card);
            // The machine was homed before the run unless a test says otherwise.
            rig->machine.State.HomedX = true;
            rig->machine.State.HomedY = true;
        }
        CConJud jud;
        LineList lines;
        for (std::size_t i = 0; i < source.size(); ++i)
            lines.emplace_back(static_cast<std::int32_t>(i), source[i]);
        ASSERT_TRUE(RunSyntaxCheck(jud, std::move(lines), prompter)) << jud.Message;
        const FrontEndResult front = RunFrontEnd(jud.CheckedLines, prompter);
        ASSERT_TRUE(front.Loadable());
        rig->Load(CompileLines(front.canonicalLines, rig->machine.Params, prompter));
    }

    MachineState& State() { return rig->machine.State; }
    SimulatedCard& Card() { return rig->card; }
    CompiledProgram& Steps() { return rig->program.steps; }
    std::int64_t NowMs() { return rig->NowUs() / 1000; }

    bool Start() { return StartAutomaticMachining(rig->machine); }

    // Plays until `done` holds; false after `timeoutMs` of machine time.
    bool PlayUntil(const std::function<bool()>& done, std::int64_t timeoutMs = 600'000)
    {
        return rig->PlayUntil(done, timeoutMs);
    }

    void PlayForMs(std::int64_t ms)
    {
        const std::int64_t end = NowMs() + ms;
        PlayUntil([&] { return NowMs() >= end; }, ms + 1);
    }

    bool PlayUntilStopped(std::int64_t timeoutMs = 3'600'000)
    {
        return PlayUntil(
            [&] {
                return !State().AutoRun.load() && !State().ExecutorBusy.load() &&
                       rig->executor.State() == RunState::StartOfRun;
            },
            timeoutMs);
    }

    // The holes, drags and slips the simulated machine saw.
    void WatchThePlate() { watch.emplace(rig->card); }

    // The step indices of the holes marked done, in order.
    std::vector<std::size_t> DoneSteps()
    {
        std::vector<std::size_t> done;
        for (std::size_t i = 0; i < Steps().Size(); ++i)
            if (Steps()[i].DoneMark == 2)
                done.push_back(i);
        return done;
    }

    // Starts and plays until the run ends; false when it did not end within an hour of machine time.
    bool Run()
    {
        if (!Start())
            return false;
        return PlayUntilStopped();
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& message : prompter.Messages())
            texts.push_back(message.text);
        return texts;
    }

    StandardMachine build;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    RecordingCard recorder;
    std::unique_ptr<SimRig> rig;
    std::optional<PlateWatch> watch;
};

} // namespace vantor::testing
