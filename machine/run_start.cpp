// The start of a run: refusals, resume, breakpoint machining and the fresh run's checks.
#include "machine/auto_thread.h"

#include "config/counter_values.h"
#include "machine/card.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "machine/machine_io.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace vantor {

namespace {

constexpr int kRedrawPollMs = 10;

// Machine position of a program coordinate, in the 32-bit arithmetic of the card's counters.
std::int32_t MachineCoordinate(std::int32_t program, std::int32_t shift, std::int32_t origin)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(program) - static_cast<std::uint32_t>(shift) +
                                     static_cast<std::uint32_t>(origin));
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
    s.DrillGo = machine_.Advanced.WaitStartAtFirstPoint == 0;
    ChangeOutputBits(machine_, Mask(OutputFunction::MachiningLamp), Mask(OutputFunction::PauseLamp));

    if (s.ResumeAvailable.load() && runUnfinished_) {
        if (HasStep() && Step().Kind.Empty() && DoneMarkOf(Step()) != kStepDone) {
            SetTargetToStep(Step());
            Enter(RunState::StartMove);
        } else {
            Enter(RunState::NextStep);
        }
        return;
    }
    if (s.BreakpointHoles.load() != 0) {
        StartBreakpointRun();
    } else if (!CheckFreshRun()) {
        return;
    }
    runUnfinished_ = true;
    s.RedrawRequest = true;
    Enter(RunState::WaitForRedraw);
}

// The part count and the position lock refuse a run before anything moves; true when refused.
bool CAutoThread::RefuseStart()
{
    MachineState& s = machine_.State;
    if (s.PartLimitOn.load() && s.PartsDone.load() >= s.PartsTarget.load()) {
        machine_.Messages.Show("需要加工的零件数已完成,重设零件数!", kDefaultCaption, MessageIcon::Error);
        s.AutoRun = false;
        s.Mode = 0;
        return true;
    }
    if (!s.PositionLocked.load())
        return false;
    machine_.Messages.Show("操作失误，正位于位置锁定状态,不能自动加工！", kDefaultCaption, MessageIcon::Error);
    Set(OutputFunction::PauseLamp);
    s.InputImage = passInputs_;
    machine_.MotionCard.DecelStop(kAxisX);
    machine_.MotionCard.DecelStop(kAxisY);
    Clear(OutputFunction::Drilling);
    s.Mode = 0;
    s.Interrupted = true;
    s.AutoRun = false;
    s.MonitorOn = true;
    s.ExecutorBusy = false;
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

// Walks the whole program before any move; false when the run was refused.
bool CAutoThread::CheckFreshRun()
{
    MachineState& s = machine_.State;
    std::int32_t originX = s.WorkOriginX.load();
    std::int32_t originY = s.WorkOriginY.load();
    bool afterReposition = false;
    bool passed = true;
    for (CPunchPoint& step : program_.Steps.Steps()) {
        if (step.Drill == 1)
            SetDoneMark(step, kStepPending);
        if (step.Kind == kKindSetCoordinates) {
            if (machine_.Params.PositioningMode == 1) {
                machine_.Messages.Show("使用自动定位时,不能用G92设定坐标!", kDefaultCaption, MessageIcon::Error);
                passed = false;
                break;
            }
            originX = s.MachinePosX.load() - step.X;
            originY = s.MachinePosY.load() - step.Y;
            continue;
        }
        if (step.Kind == kKindReposition)
            afterReposition = true;
        if (!CheckStepInSoftLimits(step, originX, originY, afterReposition)) {
            passed = false;
            break;
        }
    }
    if (!passed) {
        s.AutoRun = false;
        s.Mode = 0;
    }
    // The loading point is checked even after a refusal, so both faults are reported at once.
    if (LoadPointOutOfRange()) {
        machine_.Messages.Show("装卸点设置在平台运动范围之外，不能加工!", "Quelmar信息", MessageIcon::Error);
        s.AutoRun = false;
        s.Mode = 0;
        return false;
    }
    if (!passed)
        return false;
    RecordFreshRun();
    return true;
}

bool CAutoThread::CheckStepInSoftLimits(const CPunchPoint& step, std::int32_t originX, std::int32_t originY,
                                        bool afterReposition)
{
    const MachineParams& p = machine_.Params;
    const MachineState& s = machine_.State;
    const AxisLimits x{p.XSoftLimitOn != 0 && s.HomedX.load(), p.XSoftLimitNeg, p.XSoftLimitPos};
    const AxisLimits y{p.YSoftLimitOn != 0 && s.HomedY.load(), p.YSoftLimitNeg, p.YSoftLimitPos};
    const std::int32_t shiftX = afterReposition ? program_.Values.RepositionX : s.RepositionShiftX.load();
    const std::int32_t shiftY = afterReposition ? program_.Values.RepositionY : s.RepositionShiftY.load();
    if (x.Outside(MachineCoordinate(step.X, shiftX, originX))) {
        machine_.Messages.Show("X轴超出软限位范围,不能加工!", kDefaultCaption, MessageIcon::Error);
        return false;
    }
    if (y.Outside(MachineCoordinate(step.Y, shiftY, originY))) {
        machine_.Messages.Show("Y轴超出软限位范围,不能加工!", kDefaultCaption, MessageIcon::Error);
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
    SaveCounters(machine_, CountersG25);
    next_ = 0;
}

void CAutoThread::WaitForRedraw()
{
    if (machine_.State.RedrawRequest.load()) {
        machine_.Timing.SleepMs(kRedrawPollMs);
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
