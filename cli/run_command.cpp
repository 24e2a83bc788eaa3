// vantor-cli run FILE: plays a program on the simulated machine, with progress and a summary.
#include "cli/commands.h"
#include "cli/offline_machine.h"
#include "cli/run_options.h"

#include "language/compiled_load.h"
#include "language/program_document.h"
#include "machine/machine_io.h"
#include "machine/pass_runner.h"
#include "machine/run_commands.h"
#include "platform/posix/exit_terminator.h"
#include "platform/counter_store.h"
#include "sim/real_time_driver.h"
#include "sim/sim_rig.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantor::cli {
namespace {

// Prints the machine's boxes on their own lines, keeping them apart from the progress bar, and
// answers questions as the options say. Called from the executor thread in real time.
class RunPrompter : public Prompter {
public:
    explicit RunPrompter(bool yes) : answer_(yes ? MessageAnswer::Yes : MessageAnswer::No) {}

    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons) override
    {
        std::lock_guard lock(Mutex());
        ClearBarLocked();
        if (icon == MessageIcon::Warning || icon == MessageIcon::Error)
            ++alarms_;
        const bool question = buttons != MessageButtons::Ok;
        std::printf("%s: %s%s\n", caption.c_str(), text.c_str(),
                    question ? (answer_ == MessageAnswer::Yes ? " [Yes]" : " [No]") : "");
        std::fflush(stdout);
        shown_.push_back(caption + ": " + text);
        return question ? answer_ : MessageAnswer::Ok;
    }

    // The progress display shares the terminal line.
    std::mutex& Mutex() { return mutex_; }
    void ShowBarLocked(const std::string& bar)
    {
        std::printf("\r%s\033[K", bar.c_str());
        std::fflush(stdout);
        barShown_ = true;
    }
    void ClearBarLocked()
    {
        if (!barShown_)
            return;
        std::printf("\r\033[K");
        barShown_ = false;
    }
    // Boxes with a warning or error icon: limits, drive alarms and refusals, which an operator
    // must look into before starting again.
    std::size_t Alarms()
    {
        std::lock_guard lock(mutex_);
        return alarms_;
    }
    std::vector<std::string> Shown()
    {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    MessageAnswer answer_;
    std::mutex mutex_;
    bool barShown_ = false;
    std::size_t alarms_ = 0;
    std::vector<std::string> shown_;
};

std::string Seconds(std::int32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", ms / 1000.0);
    return text;
}

// Progress on a terminal as a bar redrawn in place, elsewhere as one line per drilled hole.
class Progress {
public:
    Progress(RunPrompter& prompter, bool bar) : prompter_(prompter), bar_(bar) {}

    void Update(const MachineState& s)
    {
        const std::uint32_t holes = s.HolesDrilled.load();
        const std::uint32_t total = s.TotalHoles.load();
        const std::int32_t line = s.CurrentLine.load() + 1;
        const std::int32_t ms = s.ElapsedMs.load();
        std::lock_guard lock(prompter_.Mutex());
        if (!bar_) {
            if (holes != lastHoles_)
                std::printf("hole %u/%u line %d time %s\n", holes, total, line, Seconds(ms).c_str());
            lastHoles_ = holes;
            return;
        }
        constexpr std::uint32_t kWidth = 30;
        const std::uint32_t filled = total == 0 ? 0 : std::min(kWidth, holes * kWidth / total);
        std::string bar = "[" + std::string(filled, '#') + std::string(kWidth - filled, '-') + "] ";
        char text[96];
        std::snprintf(text, sizeof text, "%u/%u holes  line %d  %s", holes, total, line, Seconds(ms).c_str());
        prompter_.ShowBarLocked(bar + text);
    }

    void Finish()
    {
        std::lock_guard lock(prompter_.Mutex());
        if (bar_)
            prompter_.ClearBarLocked();
    }

private:
    RunPrompter& prompter_;
    bool bar_;
    std::uint32_t lastHoles_ = 0xFFFFFFFFu;
};

enum class Outcome { Finished, Refused, Stopped, TimedOut };

// Plays the run in virtual time on this thread or in real time on worker threads; the same
// decisions (faults to inject, restarts) are taken either way between short stretches of play.
class RunSession {
public:
    RunSession(const RunOptions& options, SimRig& rig, RunPrompter& prompter)
        : options_(options), rig_(rig), prompter_(prompter), progress_(prompter, isatty(STDOUT_FILENO) != 0)
    {
    }

    Outcome Play()
    {
        if (!options_.fast)
            StartThreads();
        const Outcome outcome = Loop();
        StopThreads();
        progress_.Finish();
        return outcome;
    }

private:
    MachineState& State() { return rig_.machine.State; }

    Outcome Loop()
    {
        if (!StartLeg())
            return Outcome::Refused;
        while (true) {
            PlayStretch();
            Inject();
            progress_.Update(State());
            if (MachineTimeMs() > options_.limitSeconds * 1000)
                return Outcome::TimedOut;
            if (!RunEnded())
                continue;
            if (State().PartsDone.load() != partsAtStart_)
                return Outcome::Finished;
            if (!Restart())
                return Outcome::Stopped;
        }
    }

    // A stop the program asked for (a stop step, a tool change) is answered by starting again, as
    // the operator does; a stop we caused is resumed only when asked.
    bool Restart()
    {
        // A limit or an alarm nobody injected would only stop the machine again.
        if (!faultInLeg_ && prompter_.Alarms() != alarmsAtLegStart_)
            return false;
        // Nor is a leg that moved the program on by nothing worth repeating.
        const bool progressed = State().HolesDrilled.load() != holesAtLegStart_
                                || State().CurrentLine.load() != lineAtLegStart_;
        idleLegs_ = progressed ? 0 : idleLegs_ + 1;
        if (!faultInLeg_ && idleLegs_ > 1)
            return false;
        const bool programStop = !faultInLeg_ && State().ResumeAvailable.load() && !State().Interrupted.load();
        if (programStop && options_.haltAtStops)
            return false;
        if (!programStop && !options_.resume)
            return false;
        ClearFaults();
        if (State().ResumeAvailable.load())
            return StartLeg();
        return StartLeg(State().HolesDrilled.load());
    }

    bool StartLeg(std::optional<std::uint32_t> breakpoint = std::nullopt)
    {
        faultInLeg_ = false;
        holesAtLegStart_ = State().HolesDrilled.load();
        lineAtLegStart_ = State().CurrentLine.load();
        alarmsAtLegStart_ = prompter_.Alarms();
        if (options_.pressStart)
            rig_.card.Press(InputFunction::StartButton);
        const bool started = breakpoint ? StartBreakpointMachining(rig_.machine, *breakpoint)
                                        : StartAutomaticMachining(rig_.machine);
        if (!started)
            rig_.card.Release(InputFunction::StartButton);
        return started;
    }

    void Inject()
    {
        const std::uint32_t holes = State().HolesDrilled.load();
        if (options_.pressStart && holes > holesAtLegStart_)
            rig_.card.Release(InputFunction::StartButton);
        for (Injection& injection : injections_) {
            if (injection.fired || holes < injection.atHole || !State().AutoRun.load())
                continue;
            injection.fired = true;
            faultInLeg_ = true;
            Fire(injection.fault, true);
        }
    }

    void Fire(Fault fault, bool on)
    {
        switch (fault) {
        case Fault::Pause:
            on ? rig_.card.Press(InputFunction::PauseButton) : rig_.card.Release(InputFunction::PauseButton);
            break;
        case Fault::EmergencyStop:
            on ? rig_.card.Press(InputFunction::EmergencyStop) : rig_.card.Release(InputFunction::EmergencyStop);
            break;
        case Fault::DriveAlarm:
            rig_.card.SetDriveAlarm(kAxisX, on);
            break;
        }
    }

    // Releases the buttons and clears the alarm, and lets the machine read its inputs again so
    // the start command does not see the released pause as still held.
    void ClearFaults()
    {
        for (const Injection& injection : injections_)
            if (injection.fired)
                Fire(injection.fault, false);
        const InputRead inputs = ReadInputs(rig_.machine);
        if (inputs.Stable)
            State().InputImage = inputs.Word;
    }

    bool RunEnded()
    {
        if (State().AutoRun.load() || State().ExecutorBusy.load())
            return false;
        // The executor idles within one 10 ms pass once it has seen the end.
        if (!options_.fast)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return !State().AutoRun.load();
    }

    void PlayStretch()
    {
        if (!options_.fast) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            rig_.ViewPass();
            return;
        }
        const std::uint32_t holes = State().HolesDrilled.load();
        rig_.PlayUntil([&] { return !State().AutoRun.load() || State().HolesDrilled.load() != holes; }, 200);
        if (!State().AutoRun.load())
            rig_.PlayUntilStopped(100);
    }

    double MachineTimeMs() const
    {
        if (options_.fast)
            return static_cast<double>(rig_.NowUs()) / 1000.0;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    }

    void StartThreads()
    {
        driver_.emplace(rig_.card);
        executorRunner_.emplace([this] { rig_.executor.Pass(); });
        timerRunner_.emplace([this] { rig_.timer.Pass(); });
        driver_->Start();
        executorRunner_->Start();
        timerRunner_->Start();
    }

    void StopThreads()
    {
        if (executorRunner_)
            executorRunner_->Stop();
        if (timerRunner_)
            timerRunner_->Stop();
        if (driver_)
            driver_->Stop();
    }

    const RunOptions& options_;
    SimRig& rig_;
    RunPrompter& prompter_;
    Progress progress_;
    std::vector<Injection> injections_ = options_.injections;
    std::uint32_t partsAtStart_ = rig_.machine.State.PartsDone.load();
    std::uint32_t holesAtLegStart_ = 0;
    std::int32_t lineAtLegStart_ = 0;
    std::size_t alarmsAtLegStart_ = 0;
    int idleLegs_ = 0;
    bool faultInLeg_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::optional<RealTimeDriver> driver_;
    std::optional<PassRunner> executorRunner_;
    std::optional<PassRunner> timerRunner_;
};

const char* OutcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Finished: return "finished";
    case Outcome::Refused: return "refused";
    case Outcome::Stopped: return "stopped";
    case Outcome::TimedOut: return "timed out";
    }
    return "";
}

void PrintSummary(Outcome outcome, const MachineState& s, RunPrompter& prompter)
{
    std::printf("result: %s\n", OutcomeText(outcome));
    std::printf("holes drilled: %u/%u\n", s.HolesDrilled.load(), s.TotalHoles.load());
    std::printf("parts done: %u\n", s.PartsDone.load());
    std::printf("machining time: %s\n", Seconds(s.ElapsedMs.load()).c_str());
    const std::vector<std::string> shown = prompter.Shown();
    std::printf("messages: %zu\n", shown.size());
    for (const std::string& message : shown)
        std::printf("  %s\n", message.c_str());
}

// The load as the operator program does it (the document, on the simulated machine's own state and
// counters), but a program whose load showed any box is not run.
std::optional<CompiledLoad> LoadForRun(const std::string& path, MachineContext& machine, RunPrompter& prompter,
                                       bool& readable)
{
    CMardekDoc doc(machine);
    readable = doc.LoadFile(path);
    if (!readable)
        return std::nullopt;
    if (!prompter.Shown().empty())
        return std::nullopt;
    CompiledLoad load;
    load.steps = std::move(doc.Program);
    load.tools = std::move(doc.Tools);
    load.compiler = doc.Compiler;
    load.values = doc.Values;
    load.holes = static_cast<std::int32_t>(machine.State.TotalHoles.load());
    return load;
}

} // namespace

int RunOnMachine(Args args)
{
    const std::optional<RunOptions> options = ParseOptions(args);
    if (!options) {
        std::fputs(kRunUsage, stderr);
        return kExitUsage;
    }
    StandardMachine build = MakeStandardMachine();
    build.advanced.WaitStartAtFirstPoint = options->waitStart ? 1 : 0;
    RunPrompter prompter(options->yes);
    DetachedCounterStore counters;  // the simulated machine keeps no counters between runs
    ExitTerminator terminator;
    SimRig rig(build, options->fast ? RigTime::Virtual : RigTime::Real, prompter, counters, terminator);
    bool readable = false;
    std::optional<CompiledLoad> program = LoadForRun(options->file, rig.machine, prompter, readable);
    if (!readable) {
        std::fprintf(stderr, "vantor-cli: %s: cannot read the file\n", options->file.c_str());
        return kExitUsage;
    }
    if (!program) {
        std::fprintf(stderr, "vantor-cli: %s: the program was not loaded; it is not run\n", options->file.c_str());
        return kExitRejected;
    }
    rig.Load(std::move(*program));
    rig.machine.State.HomedX = !options->notHomed;
    rig.machine.State.HomedY = !options->notHomed;
    rig.machine.State.DryRun = options->dry;

    RunSession session(*options, rig, prompter);
    const Outcome outcome = session.Play();
    PrintSummary(outcome, rig.machine.State, prompter);
    return outcome == Outcome::Finished ? kExitOk : kExitRejected;
}

} // namespace vantor::cli
