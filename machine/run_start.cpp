// The start of a run: refusals, resume, breakpoint machining and the fresh run's checks.
#include "machine/auto_thread.h"

#include "config/counter_values.h"
#include "machine/card.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "machine/machine_io.h"
#include "machine/pulse_counts.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace vantor {

namespace {

constexpr int kRedrawPollMs = 10;

// Machine position of a program coordinate, in the 32-bit arithmetic of the card's counters.
std::int32_t MachineCoordinate(std::int32_t program, std::int32_t shift, std::int32_t origin)
{
    return AddPulses(SubtractPulses(program, shift), origin);
}

// The soft limits of one axis, in pulses; they apply only to a homed axis with them switched on.
struct AxisLimits {
    bool checked = false;
    double negative = 0;
    double positive = 0;

    bool Outside(double position) const { return checked && (position < negative || position > positive); }
};

} // namespace

void CAutoThread::StartOfRun()
{
    MachineState& s = machine_.State;
    if (RefuseStart())
        return;
    goingToLoad_ = false;
    firstPoint_ = true;
    drilledHere_ = false;
    dryRun_ = s.DryRun.load();
    raisePending_ = false;  // the run takes the drill over
    s.DrillGo = machine_.Advanced.WaitStartAtFirstPoint == 0;

    if (s.ResumeAvailable.load() && runUnfinished_) {
        ResumeRun();
    } else {
        if (s.BreakpointHoles.load() != 0)
            StartBreakpointRun();
        else if (!CheckFreshRun())
            return;
        runUnfinished_ = true;
        s.RedrawRequest = true;
        Enter(RunState::WaitForRedraw);
    }
    // Only a run that goes ahead lights the lamp.
    ChangeOutputBits(machine_, Mask(OutputFunction::MachiningLamp), Mask(OutputFunction::PauseLamp));
    RaiseDrillBeforeMoving();
}

// Goes on exactly where the run stopped. A repositioning finishes its own travel (or starts over
// when the table had not moved yet), an input wait waits again, and a step whose action was not
// done is moved to again: a hole not drilled, a clamp not switched, a return not made.
void CAutoThread::ResumeRun()
{
    const RunState stoppedIn = interruptedIn_;
    switch (stoppedIn) {
    case RunState::HoldDownPlate:
    case RunState::OpenClamps:
    case RunState::MoveClamps:
    case RunState::WaitClampMove:
        Enter(RunState::HoldDownPlate);
        return;
    case RunState::CloseClamps:
    case RunState::ReleasePlate:
        Enter(RunState::CloseClamps);
        return;
    case RunState::WaitInputOn:
    case RunState::WaitInputOff:
        Enter(stoppedIn);
        return;
    default:
        break;
    }
    if (!HasStep() || !Revisits(Step(), stoppedIn)) {
        Enter(RunState::NextStep);
        return;
    }
    if (Step().Kind == kKindReturnToStart) {
        targetX_ = machine_.State.G25PosX.load();
        targetY_ = machine_.State.G25PosY.load();
    } else {
        SetTargetToStep(Step());
    }
    Enter(RunState::StartMove);
}

bool CAutoThread::Revisits(CPunchPoint& step, RunState stoppedIn) const
{
    if (step.Kind.Empty())
        return DoneMarkOf(step) != kStepDone;
    const bool beforeArrival = stoppedIn == RunState::StartMove || stoppedIn == RunState::WaitForMove;
    if (step.Kind == kKindReturnToStart)
        return beforeArrival;
    if (step.Kind == kKindClampClose || step.Kind == kKindClampOpen)
        return beforeArrival || stoppedIn == RunState::AtPoint;
    return false;
}

// The table moves only with the bit up: a run whose first pass finds the top switch off raises
// the bit first. Without a top switch nothing can be known, and the run goes on as it is.
void CAutoThread::RaiseDrillBeforeMoving()
{
    if (!DrillAtTopWired() || Input(InputFunction::DrillAtTop))
        return;
    afterRaise_ = state_;
    ChangeOutputBits(machine_, Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp),
                     Mask(OutputFunction::FastDown) | Mask(OutputFunction::SlowDown) |
                         Mask(OutputFunction::DrillPause));
    Enter(RunState::RaiseDrill);
}

void CAutoThread::RaiseDrill()
{
    if (!Input(InputFunction::DrillAtTop))
        return;
    ClearOutputBits(machine_, Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp));
    Enter(afterRaise_);
}

// The part count and the position lock refuse a run before anything moves; true when refused.
bool CAutoThread::RefuseStart()
{
    MachineState& s = machine_.State;
    if (s.PartLimitOn.load() && s.PartsDone.load() >= s.PartsTarget.load()) {
        s.Mode = 0;
        EndRun();
        Tell("需要加工的零件数已完成,重设零件数!", kDefaultCaption, MessageIcon::Error);
        return true;
    }
    if (!s.PositionLocked.load())
        return false;
    Set(OutputFunction::PauseLamp);
    s.InputImage = passInputs_;
    machine_.MotionCard.DecelStop(kAxisX);
    machine_.MotionCard.DecelStop(kAxisY);
    Clear(OutputFunction::Drilling);
    s.Mode = 0;
    s.Interrupted = true;
    EndRun();
    Tell("操作失误，正位于位置锁定状态,不能自动加工！", kDefaultCaption, MessageIcon::Error);
    return true;
}

// Counts the first BreakpointHoles holes as done and continues after the last of them.
void CAutoThread::StartBreakpointRun()
{
    MachineState& s = machine_.State;
    CompiledProgram& steps = program_.Steps;
    next_ = 0;
    s.HolesDrilled = 0;
    while (s.HolesDrilled.load() < s.BreakpointHoles.load() && StepsRemain()) {
        current_ = next_++;
        if (!Step().Kind.Empty() && StepsRemain())
            current_ = next_++;
        if (Step().Drill == 1 && Step().Kind.Empty()) {
            SetDoneMark(Step(), kStepDone);
            ++s.HolesDrilled;
        }
    }
    for (std::size_t i = next_; i < steps.Size(); ++i) {
        if (steps[i].Drill == 1)
            SetDoneMark(steps[i], kStepPending);
    }
}

// Walks the whole program before any move; false when the run was refused. A fresh run starts
// with the clamps where the plate was clamped, so the shifts start at 0 and each repositioning
// adds its own travel, exactly as the run will.
bool CAutoThread::CheckFreshRun()
{
    MachineState& s = machine_.State;
    std::int32_t originX = s.WorkOriginX.load();
    std::int32_t originY = s.WorkOriginY.load();
    std::int32_t shiftX = 0;
    std::int32_t shiftY = 0;
    bool passed = true;
    for (CPunchPoint& step : program_.Steps.Steps()) {
        if (step.Drill == 1)
            SetDoneMark(step, kStepPending);
        if (step.Kind == kKindSetCoordinates) {
            if (machine_.Params.PositioningMode == 1) {
                Tell("使用自动定位时,不能用G92设定坐标!", kDefaultCaption, MessageIcon::Error);
                passed = false;
                break;
            }
            originX = s.MachinePosX.load() - step.X;
            originY = s.MachinePosY.load() - step.Y;
            continue;
        }
        // A repositioning step stands where the clamp move starts; checked with its own travel
        // it checks where that move ends.
        if (step.Kind == kKindReposition) {
            const Travel travel = TravelOf(step);
            shiftX = AddPulses(shiftX, travel.x);
            shiftY = AddPulses(shiftY, travel.y);
        }
        if (!CheckStepInSoftLimits(step, originX, originY, shiftX, shiftY)) {
            passed = false;
            break;
        }
    }
    if (!passed) {
        s.Mode = 0;
        EndRun();
    }
    // The loading point is checked even after a refusal, so both faults are reported at once.
    if (LoadPointOutOfRange()) {
        Tell("装卸点设置在平台运动范围之外，不能加工!", "Quelmar信息", MessageIcon::Error);
        s.Mode = 0;
        EndRun();
        return false;
    }
    if (!passed)
        return false;
    RecordFreshRun();
    return true;
}

bool CAutoThread::CheckStepInSoftLimits(const CPunchPoint& step, std::int32_t originX, std::int32_t originY,
                                        std::int32_t shiftX, std::int32_t shiftY)
{
    const MachineParams& p = machine_.Params;
    const MachineState& s = machine_.State;
    const AxisLimits x{p.XSoftLimitOn != 0 && s.HomedX.load(), p.XSoftLimitNeg, p.XSoftLimitPos};
    const AxisLimits y{p.YSoftLimitOn != 0 && s.HomedY.load(), p.YSoftLimitNeg, p.YSoftLimitPos};
    if (x.Outside(MachineCoordinate(step.X, shiftX, originX))) {
        Tell("X轴超出软限位范围,不能加工!", kDefaultCaption, MessageIcon::Error);
        return false;
    }
    if (y.Outside(MachineCoordinate(step.Y, shiftY, originY))) {
        Tell("Y轴超出软限位范围,不能加工!", kDefaultCaption, MessageIcon::Error);
        return false;
    }
    return true;
}

bool CAutoThread::LoadPointOutOfRange() const
{
    const MachineParams& p = machine_.Params;
    if (p.LoadPointOn == 0 || p.PositioningMode != 1)
        return false;
    // Homed or not: the loading point is only ever reached by a homed machine.
    const AxisLimits x{p.XSoftLimitOn != 0, p.XSoftLimitNeg, p.XSoftLimitPos};
    const AxisLimits y{p.YSoftLimitOn != 0, p.YSoftLimitNeg, p.YSoftLimitPos};
    return x.Outside(p.LoadPointX) || y.Outside(p.LoadPointY);
}

void CAutoThread::RecordFreshRun()
{
    MachineState& s = machine_.State;
    s.ElapsedBaseMs = 0;
    s.HolesDrilled = 0;
    s.G25OriginX = s.WorkOriginX.load();
    s.G25OriginY = s.WorkOriginY.load();
    s.G25PosX = s.MachinePosX.load();
    s.G25PosY = s.MachinePosY.load();
    s.RepositionShiftX = 0;
    s.RepositionShiftY = 0;
    s.Repositioned = false;
    travel_ = {};
    SaveCounters(machine_, CountersG25);
    next_ = 0;
}

void CAutoThread::WaitForRedraw()
{
    if (machine_.State.RedrawRequest.load()) {
        SleepInRun(kRedrawPollMs);
        return;
    }
    SaveCounters(machine_, CountersProgress);
    Enter(RunState::NextStep);
}

void CAutoThread::SetTargetToStep(const CPunchPoint& step)
{
    const MachineState& s = machine_.State;
    targetX_ = MachineCoordinate(step.X, s.RepositionShiftX.load(), s.WorkOriginX.load());
    targetY_ = MachineCoordinate(step.Y, s.RepositionShiftY.load(), s.WorkOriginY.load());
}

} // namespace vantor
