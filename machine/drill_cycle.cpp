// The drill cycle at a point: descent through the position switches, feed interrupt, hole end.
#include "machine/auto_thread.h"

#include "config/counter_values.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "machine/machine_io.h"
#include "platform/clock.h"

namespace vantor {

namespace {

constexpr int kDryRunPointMs = 100;

} // namespace

void CAutoThread::AtPoint()
{
    CPunchPoint& step = Step();
    if (WaitingForStart(step))
        return;
    if (dryRun_) {
        if (SleepInRun(kDryRunPointMs))
            Enter(RunState::HoleFinishing);
        return;
    }
    if (step.Kind == kKindClampClose && !ClampsClosedOnPlate())
        return;
    if (step.Kind == kKindClampOpen)
        Clear(OutputFunction::ClampClose);
    if (step.Drill != 1) {
        Enter(RunState::NextStep);
        return;
    }
    StartDrill(step);
    if (Input(InputFunction::DrillAtTop)) {
        Set(OutputFunction::FastDown);
        Enter(RunState::FastDescent);
        return;
    }
    Set(OutputFunction::SlowDown);
    drillTimerStartMs_ = machine_.State.ElapsedMs.load();
    Enter(RunState::SlowDescent);
}

// The table moves on only once the clamps hold the plate: by their feedback when it is wired, or
// after RepositionDelayMs when the machine is set to go without it. Without either there is
// nothing to wait for.
bool CAutoThread::ClampsClosedOnPlate()
{
    if (!OutputOn(OutputFunction::ClampClose))
        Set(OutputFunction::ClampClose);
    if (machine_.Advanced.SkipClampReleaseCheck != 0)
        return RepositionDelayOver();
    const bool wired = machine_.Params.InputMask[static_cast<std::size_t>(InputFunction::ClampClosed)] != 0;
    return !wired || (Input(InputFunction::ClampClosed) && !Input(InputFunction::ClampOpen));
}

// With the drill stopped a hole waits for DrillGo, and the first hole of a run may also wait for
// the start button itself. A drill still running from the previous hole goes straight on.
bool CAutoThread::WaitingForStart(const CPunchPoint& step) const
{
    if (OutputOn(OutputFunction::Drilling) || step.Drill != 1)
        return false;
    if (!machine_.State.DrillGo.load())
        return true;
    return firstPoint_ && !PassInput(InputFunction::SpotDrill) && !PassInput(InputFunction::StartButton) &&
           machine_.Advanced.WaitStartAtFirstPoint != 0;
}

// While a pause is pending no new drill start is signalled; the descent itself still runs.
void CAutoThread::StartDrill(const CPunchPoint& step)
{
    if (drilledHere_ || pausePending_)
        return;
    Set(OutputFunction::Drilling);
    drillOwned_ = true;
    Set(OutputFunction::DrillStart);
    if (step.StopAfter == 0) {
        Set(OutputFunction::SingleDrill);
        firstPoint_ = false;
    } else {
        Clear(OutputFunction::SingleDrill);
    }
}

void CAutoThread::FastDescent()
{
    if (!Input(InputFunction::DrillAtSlowPoint))
        return;
    ChangeOutputBits(machine_, Mask(OutputFunction::SlowDown), Mask(OutputFunction::FastDown));
    drillTimerStartMs_ = machine_.State.ElapsedMs.load();
    Enter(RunState::SlowDescent);
}

void CAutoThread::SlowDescent()
{
    if (!Input(InputFunction::DrillAtBottom)) {
        PulseFeedInterrupt();
        return;
    }
    ChangeOutputBits(machine_, Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp),
                     Mask(OutputFunction::SlowDown));
    Clear(OutputFunction::DrillPause);
    Enter(RunState::HoleFinishing);
}

// The feed runs DrillTimeMs, holds DrillPauseMs to break the chip, and starts over.
void CAutoThread::PulseFeedInterrupt()
{
    const std::int32_t now = machine_.State.ElapsedMs.load();
    const std::int32_t feedEnd = drillTimerStartMs_ + machine_.Params.DrillTimeMs;
    const std::int32_t pauseEnd = feedEnd + machine_.Params.DrillPauseMs;
    if (now > feedEnd && now < pauseEnd && !OutputOn(OutputFunction::DrillPause))
        Set(OutputFunction::DrillPause);
    if (now > pauseEnd) {
        Clear(OutputFunction::DrillPause);
        drillTimerStartMs_ = now;
    }
}

void CAutoThread::HoleFinishing()
{
    CPunchPoint& step = Step();
    if (dryRun_) {
        CompleteStep(step);
        Enter(step.StopAfter != 0 ? RunState::StopDrill : RunState::AfterPoint);
        return;
    }
    if (!Input(InputFunction::SyncSignal2))
        return;
    CompleteStep(step);
    const bool continuous = step.StopAfter == 0 && !machine_.State.SingleHole.load();
    Enter(continuous ? RunState::AfterPoint : RunState::StopDrill);
}

// Marks the step done for the view and, for a hole, counts it and saves the progress at once,
// so an interruption never loses a drilled hole.
void CAutoThread::CompleteStep(CPunchPoint& step)
{
    MachineState& s = machine_.State;
    SetDoneMark(step, kStepDone);
    if (step.Drill == 1) {
        ++s.HolesDrilled;
        SaveCounters(machine_, CountersProgress);
    }
    if (step.Kind.Empty())
        s.Drilled.Append(*current_);
}

// The end-of-hole signal comes once the bit is back above the plate, not necessarily at the top:
// the up valves are switched off here and the next hole starts its descent from where the bit is.
void CAutoThread::StopDrill()
{
    Clear(OutputFunction::Drilling);
    Clear(OutputFunction::SlowUp);
    Clear(OutputFunction::FastUp);
    if (SleepInRun(machine_.Params.PauseAfterDrillStopMs))
        Enter(RunState::AfterPoint);
}

void CAutoThread::AfterPoint()
{
    if (!SleepInRun(machine_.Params.MoveDelayMs))
        return;
    drilledHere_ = true;
    firstPoint_ = false;
    if (StepsRemain()) {
        Enter(RunState::NextStep);
        return;
    }
    SetOutputBits(machine_, Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp));
    Enter(RunState::FinalRaise);
}

void CAutoThread::FinalRaise()
{
    if (!Input(InputFunction::DrillAtTop))
        return;
    ClearOutputBits(machine_, Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp));
    Enter(RunState::NextStep);
}

} // namespace vantor
