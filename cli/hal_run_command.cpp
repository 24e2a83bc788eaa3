// vantor-cli run --card hal: the standard machine's parameters and wiring, the workers on their
// threads, the HAL card in real time. The rig's mechanics are its own: what the plate received is
// for the rig to tell (vantor-rig.holes), not for this command.
#include "cli/commands.h"
#include "cli/hal_run.h"
#include "cli/offline_machine.h"
#include "cli/run_progress.h"

#include "app/application.h"
#include "app/program_document.h"
#include "app/run_commands.h"
#include "hal/hal_card.h"
#include "machine/executor.h"
#include "machine/homing_launcher.h"
#include "machine/machine_io.h"
#include "machine/machining_clock.h"
#include "machine/monitor.h"
#include "machine/pass_runner.h"
#include "platform/posix/exit_terminator.h"
#include "sim/sleeping_clock.h"
#include "sim/standard_machine.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace vantor::cli {
namespace {

constexpr const char* kNoCard = "控制卡初始化错误!,请正确安装卡驱动";
constexpr auto kPoll = std::chrono::milliseconds(10);
constexpr int kClampWaitMs = 2000;
constexpr auto kOperatorMoment = std::chrono::milliseconds(300);

// The machine and its workers as the operator program has them, on the HAL card.
struct HalMachine {
    HalMachine(HalCard& card, RunPrompter& prompter)
        : files{"", prompter, terminator}, machine(card, clock, prompter, counters),
          executor(machine, ExecutorProgram{steps, values}), monitor(machine, homing), timer(machine)
    {
        const StandardMachine build = MakeStandardMachine();
        machine.Params = build.params;
        machine.Advanced = build.advanced;
        machine.State.MonitorOn = true;
    }

    SleepingClock clock;
    DetachedCounterStore counters;
    ExitTerminator terminator;
    DataFiles files;
    MachineContext machine;
    CompiledProgram steps;
    ProgramValues values;
    HomingRequestRecorder homing;
    CAutoThread executor;
    CStsThread monitor;
    CTimer timer;
};

// The status panel's clamp button, pressed before the run, and its feedback awaited.
void CloseClamps(MachineContext& machine)
{
    const std::uint32_t clamp = OutputFunctionMask(machine.Params, OutputFunction::ClampClose);
    if (clamp == 0)
        return;
    SetOutputBits(machine, clamp);
    for (int ms = 0; ms < kClampWaitMs; ms += 10) {
        const InputRead read = ReadInputs(machine);
        if (read.Stable && InputActive(machine.Params, InputFunction::ClampClosed, read.Word))
            return;
        std::this_thread::sleep_for(kPoll);
    }
}

bool RunEnded(HalMachine& m)
{
    const MachineState& s = m.machine.State;
    return !s.AutoRun.load() && !s.ExecutorBusy.load() && m.executor.State() == RunState::StartOfRun;
}

// One leg: from a start until the executor is idle again (or the time is up).
bool PlayLeg(HalMachine& m, std::chrono::steady_clock::time_point end)
{
    if (!StartAutomaticMachining(m.machine))
        return false;
    while (!RunEnded(m) && std::chrono::steady_clock::now() < end) {
        while (m.machine.State.Drilled.TakeOldest()) {
        }
        m.machine.State.RedrawRequest = false;
        std::this_thread::sleep_for(kPoll);
    }
    return RunEnded(m);
}

// A stop the program asked for (tool change, program stop) is answered by starting again, as
// the operator would, while the run gets on; a stop anything else caused ends the run.
bool ProgramStopToAnswer(const MachineState& s, std::uint32_t holesBefore, int idleLegs)
{
    const bool programStop = s.ResumeAvailable.load() && !s.Interrupted.load();
    return programStop && (s.HolesDrilled.load() != holesBefore || idleLegs < 2);
}

// Plays the run with the workers on their threads, doing the view's work meanwhile; true when
// a part was finished (or a dry run reached the program's end).
bool PlayRun(HalMachine& m, bool dry, double limitSeconds)
{
    PassRunner timer([&] { m.timer.Pass(); });
    PassRunner monitor([&] { m.monitor.Pass(); });
    PassRunner executor([&] { m.executor.Pass(); });
    timer.Start();
    monitor.Start();
    executor.Start();
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limitSeconds));
    const MachineState& s = m.machine.State;
    const std::uint32_t partsBefore = s.PartsDone.load();
    bool finished = false;
    for (int idleLegs = 0;;) {
        const std::uint32_t holesBefore = s.HolesDrilled.load();
        if (!PlayLeg(m, end))
            break;
        finished = s.PartsDone.load() != partsBefore || (dry && !m.executor.RunUnfinished());
        if (finished || !ProgramStopToAnswer(s, holesBefore, idleLegs))
            break;
        idleLegs = s.HolesDrilled.load() != holesBefore ? 0 : idleLegs + 1;
        std::this_thread::sleep_for(kOperatorMoment);
    }
    executor.Stop();
    monitor.Stop();
    timer.Stop();
    return finished;
}

void PrintSummary(bool finished, const MachineState& s, RunPrompter& prompter)
{
    std::printf("result: %s\n", finished ? "finished" : "stopped");
    std::printf("holes drilled: %u/%u\n", s.HolesDrilled.load(), s.TotalHoles.load());
    std::printf("parts done: %u\n", s.PartsDone.load());
    std::printf("machining time: %.3f s\n", s.ElapsedMs.load() / 1000.0);
    const std::vector<std::string> shown = prompter.Shown();
    std::printf("messages: %zu\n", shown.size());
    for (const std::string& message : shown)
        std::printf("  %s\n", message.c_str());
}

} // namespace

int RunOnHal(const RunOptions& options)
{
    if (options.fast || options.waitStart || options.pressStart || options.resume || options.haltAtStops ||
        !options.injections.empty() || !options.traceFile.empty()) {
        std::fputs("vantor-cli run: with --card hal only --yes, --dry, --not-homed and --limit apply\n", stderr);
        return kExitUsage;
    }
    HalCard card;
    RunPrompter prompter(options.yes);
    HalMachine m(card, prompter);
    int info = 0;
    if (card.Init(&info) < 1) {
        std::fprintf(stderr, "vantor-cli run: %s (%s)\n", kNoCard, card.Fault().c_str());
        return kExitRejected;
    }
    m.machine.State.CardInitWord = info;
    ConfigureCardAxes(m.machine);
    SwitchAllOutputsOff(m.machine);
    CMardekDoc doc(m.machine, m.files);
    if (!doc.LoadFile(options.file)) {
        std::fprintf(stderr, "vantor-cli: %s: cannot read the file\n", options.file.c_str());
        return kExitUsage;
    }
    if (!prompter.Shown().empty()) {
        std::fprintf(stderr, "vantor-cli: %s: the program was not loaded; it is not run\n", options.file.c_str());
        return kExitRejected;
    }
    m.steps = std::move(doc.Program);
    m.values = doc.Values;
    m.machine.State.HomedX = !options.notHomed;
    m.machine.State.HomedY = !options.notHomed;
    m.machine.State.DryRun = options.dry;
    CloseClamps(m.machine);
    const bool finished = PlayRun(m, options.dry, options.limitSeconds);
    SwitchAllOutputsOff(m.machine);
    card.SuddenStop(kAxisX);
    card.SuddenStop(kAxisY);
    PrintSummary(finished, m.machine.State, prompter);
    return finished ? kExitOk : kExitRejected;
}

} // namespace vantor::cli
