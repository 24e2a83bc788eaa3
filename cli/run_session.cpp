// vantor-cli run playing a program as an operator would.
#include "cli/run_session.h"

#include "cli/run_waits.h"
#include "machine/machine_io.h"
#include "app/run_commands.h"
#include "sim/fast_forward.h"
#include "sim/sim_rig.h"

#include <unistd.h>

#include <thread>

namespace vantor::cli {
namespace {

// Virtual time: a minute of machine time in which the machine stands and nothing changes ends the run.
constexpr std::int64_t kStallUs = 60'000'000;
// Real time: after five seconds the command line says what the machine waits for.
constexpr auto kStallNotice = std::chrono::seconds(5);
// The operator's moment between clearing a fault and pressing F4.
constexpr int kOperatorMs = 500;
constexpr std::int64_t kClampWaitMs = 3000;

} // namespace

const char* OutcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Finished: return "finished";
    case Outcome::Refused: return "refused";
    case Outcome::Stopped: return "stopped";
    case Outcome::Waiting: return "waiting";
    case Outcome::TimedOut: return "timed out";
    case Outcome::Interrupted: return "interrupted";
    }
    return "";
}

RunSession::RunSession(const RunOptions& options, SimRig& rig, RunPrompter& prompter)
    : options_(options),
      rig_(rig),
      prompter_(prompter),
      progress_(prompter, isatty(STDOUT_FILENO) != 0),
      injector_(options.injections, rig, options.fast),
      partsAtStart_(rig.machine.State.PartsDone.load())
{
}

MachineState& RunSession::State()
{
    return rig_.machine.State;
}

Outcome RunSession::Play()
{
    if (!options_.fast) {
        rig_.SkipQuietStretches(false);
        rig_.StartWorkers();
    }
    Outcome outcome = Outcome::Stopped;
    CloseClamps();
    if (!StartLeg(true)) {
        outcome = Outcome::Refused;
    } else {
        while (true) {
            const Stretch stretch = options_.fast ? PlayFast() : PlayReal();
            if (stretch == Stretch::Stalled) {
                outcome = Outcome::Waiting;
                break;
            }
            if (stretch == Stretch::OutOfTime) {
                outcome = Outcome::TimedOut;
                break;
            }
            if (stretch == Stretch::Interrupted) {
                // As the operator's stop button: the axes stop and the drill is parked.
                StopMachining(rig_.machine);
                OperatorMoment();
                outcome = Outcome::Interrupted;
                break;
            }
            // A dry run makes no part: its end is the program's end.
            const bool dryRunEnded = options_.dry && !rig_.executor.RunUnfinished();
            if (State().PartsDone.load() != partsAtStart_ || dryRunEnded) {
                outcome = Outcome::Finished;
                break;
            }
            if (!Restart()) {
                outcome = Outcome::Stopped;
                break;
            }
        }
    }
    rig_.StopWorkers();
    progress_.Finish();
    return outcome;
}

// The status panel's clamp button: clamps closed before the plate is machined.
void RunSession::CloseClamps()
{
    const std::uint32_t clamp = OutputFunctionMask(rig_.machine.Params, OutputFunction::ClampClose);
    if (clamp == 0)
        return;
    SetOutputBits(rig_.machine, clamp);
    if (options_.fast) {
        rig_.PlayUntil([&] { return rig_.card.ClampClosedNow(); }, kClampWaitMs);
        return;
    }
    for (std::int64_t ms = 0; ms < kClampWaitMs && !rig_.card.ClampClosedNow(); ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The first leg starts with the start button when asked (the monitor starts the run), otherwise
// every leg starts with F4.
bool RunSession::StartLeg(bool first)
{
    injector_.StartLeg();
    holesAtLegStart_ = State().HolesDrilled.load();
    lineAtLegStart_ = State().CurrentLine.load();
    alarmsAtLegStart_ = prompter_.Alarms();
    if (!(first && options_.pressStart))
        return StartAutomaticMachining(rig_.machine);
    rig_.card.Press(InputFunction::StartButton);
    const auto started = [&] { return State().AutoRun.load(); };
    if (options_.fast) {
        rig_.PlayUntil(started, 1000);
    } else {
        for (int ms = 0; ms < 1000 && !started(); ++ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!started())
        rig_.card.Release(InputFunction::StartButton);
    return started();
}

// A stop the program asked for is answered by starting again; a stop a fault caused, only when
// asked to resume; a limit or an alarm nobody injected, never (it would only stop the run again).
bool RunSession::Restart()
{
    const bool fault = injector_.FiredInLeg();
    if (!fault && prompter_.Alarms() != alarmsAtLegStart_)
        return false;
    const bool progressed =
        State().HolesDrilled.load() != holesAtLegStart_ || State().CurrentLine.load() != lineAtLegStart_;
    idleLegs_ = progressed ? 0 : idleLegs_ + 1;
    if (!fault && idleLegs_ > 1)
        return false;
    const bool programStop = !fault && State().ResumeAvailable.load() && !State().Interrupted.load();
    if (programStop && options_.haltAtStops)
        return false;
    if (!programStop && !options_.resume)
        return false;
    injector_.ClearFired();
    OperatorMoment();
    return StartLeg(false);
}

void RunSession::OperatorMoment()
{
    if (options_.fast)
        rig_.PlayForMs(kOperatorMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(kOperatorMs));
}

RunSession::Stretch RunSession::PlayFast()
{
    const auto limitUs = static_cast<std::int64_t>(options_.limitSeconds * 1e6);
    Stretch stretch = Stretch::OutOfTime;
    std::uint32_t passes = 0;
    rig_.PlayUntil(
        [&] {
            const std::int64_t now = rig_.NowUs();
            injector_.Poll(now);
            if (options_.pressStart && State().HolesDrilled.load() > holesAtLegStart_)
                rig_.card.Release(InputFunction::StartButton);
            progress_.Update(State());
            if (LegEndedFast()) {
                stretch = Stretch::LegEnded;
                return true;
            }
            // Looked at every few thousand passes: a pass takes well under a microsecond.
            if (++passes % 4096 == 0 && interrupt_.Requested()) {
                stretch = Stretch::Interrupted;
                return true;
            }
            if (now - rig_.LastChangeUs() >= kStallUs && rig_.card.Still()) {
                waitingFor_ = WhatTheRunWaitsFor(rig_);
                stretch = Stretch::Stalled;
                return true;
            }
            return false;
        },
        std::max<std::int64_t>(0, limitUs - rig_.NowUs()) / 1000);
    return stretch;
}

bool RunSession::LegEndedFast()
{
    const MachineState& s = State();
    return !s.AutoRun.load() && !s.ExecutorBusy.load() && rig_.executor.State() == RunState::StartOfRun;
}

RunSession::Stretch RunSession::PlayReal()
{
    MachineSnapshot seen{};
    auto lastChange = std::chrono::steady_clock::now();
    bool noticed = false;
    int ms = 0;
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        injector_.Poll(rig_.card.NowUs());
        if (options_.pressStart && State().HolesDrilled.load() > holesAtLegStart_)
            rig_.card.Release(InputFunction::StartButton);
        // The view at 100 Hz, as the window draws; the progress line at 20 Hz.
        if (++ms % 10 == 0)
            rig_.ViewPass();
        if (ms % 50 == 0)
            progress_.Update(State());
        if (interrupt_.Requested())
            return Stretch::Interrupted;
        if (LegEndedReal())
            return Stretch::LegEnded;
        if (MachineSeconds() > options_.limitSeconds)
            return Stretch::OutOfTime;
        const MachineSnapshot now = TakeSnapshotFromOutside(rig_.machine);
        if (!(now == seen)) {
            seen = now;
            lastChange = std::chrono::steady_clock::now();
            noticed = false;
        } else if (!noticed && std::chrono::steady_clock::now() - lastChange > kStallNotice && State().AutoRun.load()) {
            rig_.WithExecutorHeld([&] { waitingFor_ = WhatTheRunWaitsFor(rig_); });
            prompter_.Note("waiting: the machine waits for " + waitingFor_ + "; Ctrl-C ends the run");
            noticed = true;
        }
    }
}

bool RunSession::LegEndedReal()
{
    if (State().AutoRun.load() || State().ExecutorBusy.load())
        return false;
    // The executor idles within one 10 ms pass once it has seen the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return !State().AutoRun.load();
}

double RunSession::MachineSeconds() const
{
    if (options_.fast)
        return static_cast<double>(rig_.NowUs()) / 1e6;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

} // namespace vantor::cli
