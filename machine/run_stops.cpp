// The ends of a run: the safe stop after a pause, stops part-way by limits and alarms, and the
// settling every end of a run gets, whoever ended it: the drill parked, the stop remembered.
#include "machine/auto_thread.h"

#include "machine/card.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/prompter.h"

namespace vantor {

namespace {

constexpr std::uint32_t kLimitBits = Card::kPositiveLimit | Card::kNegativeLimit;

} // namespace

// The safe stop waits for the hole in progress, at most SafeStopMs; anything that would start
// something new (a move, the next hole) stops at once.
bool CAutoThread::SafeStopDue() const
{
    if (!pausePending_)
        return false;
    return machine_.State.ElapsedMs.load() - pauseTimeMs_ > machine_.Advanced.SafeStopMs || drillOffAtPause_ ||
           !DrillCycleInProgress();
}

bool CAutoThread::DrillCycleInProgress() const
{
    return state_ == RunState::FastDescent || state_ == RunState::SlowDescent ||
           state_ == RunState::HoleFinishing || state_ == RunState::StopDrill;
}

// The drill has had SafeStopMs to finish the hole it was in (or was not running): everything
// stops where it is and the run stays resumable.
void CAutoThread::SafeStop()
{
    EndPendingPause();
    StopPartWay(false);
}

// A stop part-way that the next start resumes: a safe stop after a pause, a limit, a drive alarm.
// The axes stop, the drill is parked, the plate stays held as it was (clamps and hold-down are
// left alone: a repositioning may hold the plate by the hold-down alone), and the lamps say
// "paused".
void CAutoThread::StopPartWay(bool sudden)
{
    MachineState& s = machine_.State;
    Card& card = machine_.MotionCard;
    if (sudden) {
        card.SuddenStop(kAxisX);
        card.SuddenStop(kAxisY);
    } else {
        card.DecelStop(kAxisX);
        card.DecelStop(kAxisY);
    }
    // The drill is parked by the settling that follows every end of a run.
    ChangeOutputBits(machine_, Mask(OutputFunction::PauseLamp), Mask(OutputFunction::MachiningLamp));
    CountHoleAtBottom();
    s.Mode = 0;
    s.Interrupted = true;
    s.ResumeAvailable = true;
    s.BreakpointHoles = s.HolesDrilled.load();
    BankMachiningTime();
    EndRun();
}

// The executor ends its own run. The monitor is let on before the run flag falls, and only when
// the flag was still set: a command that cleared it holds the monitor itself.
void CAutoThread::EndRun()
{
    MachineState& s = machine_.State;
    s.DrillGo = false;
    if (!RunGoing())
        return;
    s.MonitorOn = true;
    s.AutoRun = false;
}

// A pause pending forced single-hole mode for the hole in progress only; the run keeps its own.
void CAutoThread::EndPendingPause()
{
    if (pausePending_)
        machine_.State.SingleHole = singleHoleBeforePause_;
    pausePending_ = false;
    pauseTimeMs_ = 0;
}

// Once per run that ended, whoever ended it: remembers where it stopped, counts a hole whose bit
// had reached the bottom, parks the drill and clears the run's switches.
void CAutoThread::SettleStoppedRun()
{
    if (state_ == RunState::StartOfRun)
        return;
    interruptedIn_ = state_ == RunState::RaiseDrill ? afterRaise_ : state_;
    CountHoleAtBottom();
    EndPendingPause();
    ParkDrill();
    Clear(OutputFunction::MachiningLamp);
    machine_.State.DrillGo = false;
    Enter(RunState::StartOfRun);
}

// A stop after the bottom switch was seen leaves a finished hole: the bit is only rising out of
// it. Counted now, so that neither a resume nor breakpoint machining drills it a second time.
void CAutoThread::CountHoleAtBottom()
{
    if (state_ != RunState::HoleFinishing || dryRun_ || !HasStep())
        return;
    CPunchPoint& step = Step();
    if (step.Drill == 1 && DoneMarkOf(step) != kStepDone)
        CompleteStep(step);
}

// Descent and feed interrupt off, the bit sent up. When the top switch is wired the idle passes
// switch the up valves off once it is reached; without one they stay on and hold the bit up.
void CAutoThread::ParkDrill()
{
    const std::uint32_t up = Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp);
    const std::uint32_t descent = Mask(OutputFunction::FastDown) | Mask(OutputFunction::SlowDown) |
                                  Mask(OutputFunction::DrillPause) | Mask(OutputFunction::Drilling);
    drillOwned_ = false;
    const InputRead read = ReadInputs(machine_);
    const std::uint32_t word = read.Stable ? read.Word : machine_.State.InputImage.load();
    if (DrillAtTopWired() && InputActive(machine_.Params, InputFunction::DrillAtTop, word)) {
        ChangeOutputBits(machine_, 0, descent | up);
        raisePending_ = false;
        return;
    }
    ChangeOutputBits(machine_, up, descent);
    raisePending_ = DrillAtTopWired();
}

// Idle passes finish the parking raise. Whoever changes the up valves meanwhile (the drill
// buttons, a new run) takes the drill over.
void CAutoThread::FinishParkingRaise()
{
    if (!raisePending_)
        return;
    const std::uint32_t up = Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp);
    if ((machine_.State.OutputImage.load() & up) != up) {
        raisePending_ = false;
        return;
    }
    const InputRead read = ReadInputs(machine_);
    if (!read.Stable || !InputActive(machine_.Params, InputFunction::DrillAtTop, read.Word))
        return;
    ClearOutputBits(machine_, up);
    raisePending_ = false;
}

// The clock must stop before the time is banked: while it runs it adds the bank to the time
// since the run's start, and would count the banked time twice until the next start.
void CAutoThread::BankMachiningTime()
{
    MachineState& s = machine_.State;
    s.TimerRun = false;
    s.ElapsedBaseMs = s.ElapsedMs.load();
}

// Limits and drive alarms stop the run at once, as a resumable stop: once the operator has
// cleared the cause, the next start goes on where the run stopped. True when they stopped it.
bool CAutoThread::StoppedByAxes()
{
    const std::uint32_t statusX = ReadAxisStatus(machine_, kAxisX);
    const std::uint32_t statusY = ReadAxisStatus(machine_, kAxisY);
    const bool limitInput = Input(InputFunction::LimitXPlus) || Input(InputFunction::LimitXMinus) ||
                            Input(InputFunction::LimitYPlus) || Input(InputFunction::LimitYMinus);
    if (((statusX | statusY) & kLimitBits) != 0 || limitInput) {
        StopPartWay(true);
        Tell("轴碰到极限", kDefaultCaption, MessageIcon::Warning);
        return true;
    }
    if (((statusX | statusY) & Card::kDriveAlarm) == 0)
        return false;
    StopPartWay(true);
    Tell("轴驱动报警", kDefaultCaption, MessageIcon::Warning);
    return true;
}

} // namespace vantor
