// Plate repositioning: hold the plate down, open the clamps, move them along, close, release.
#include "machine/auto_thread.h"

#include "config/counter_values.h"
#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "machine/machine_io.h"
#include "machine/pulse_counts.h"
#include "platform/prompter.h"

namespace vantor {

// A dry run only visits the places the run would drill: the clamps and the hold-down stay as they
// are and the table makes no clamp move, but the later points lie where the shift puts them.
void CAutoThread::StartRepositioning()
{
    travel_ = {};
    if (!dryRun_) {
        Enter(RunState::HoldDownPlate);
        return;
    }
    MachineState& s = machine_.State;
    const Travel travel = TravelOf(Step());
    s.RepositionShiftX = AddPulses(s.RepositionShiftX.load(), travel.x);
    s.RepositionShiftY = AddPulses(s.RepositionShiftY.load(), travel.y);
    s.Repositioned = true;
}

CAutoThread::Travel CAutoThread::TravelOf(const CPunchPoint& step) const
{
    if (step.Axis == kRepositionAlongX)
        return Travel{step.Param, PulsesPerMmY()};
    if (step.Axis == kRepositionAlongY)
        return Travel{0, step.Param};
    return Travel{};
}

void CAutoThread::HoldDownPlate()
{
    Set(OutputFunction::HoldDown);
    Enter(RunState::OpenClamps);
}

void CAutoThread::OpenClamps()
{
    if (!OutputOn(OutputFunction::HoldDown)) {
        Set(OutputFunction::HoldDown);
        return;
    }
    if (!Input(InputFunction::HoldDownClosed) || Input(InputFunction::HoldDownOpen))
        return;
    Clear(OutputFunction::ClampClose);
    Enter(RunState::MoveClamps);
}

// The table carries the clamps back along the plate while the hold-down keeps the plate where it
// is. Without clamp feedback the clamps are given RepositionDelayMs to open, counted across
// passes so that a pause is seen meanwhile.
void CAutoThread::MoveClamps()
{
    if (OutputOn(OutputFunction::ClampClose)) {
        Clear(OutputFunction::ClampClose);
        return;
    }
    if (machine_.Advanced.SkipClampReleaseCheck != 0) {
        if (!RepositionDelayOver())
            return;
    } else if (!Input(InputFunction::ClampOpen) || Input(InputFunction::ClampClosed)) {
        return;
    }
    if (!travel_.commanded && !PlanClampTravel())
        return;
    if (!RunGoing())
        return;
    const MachineParams& p = machine_.Params;
    Card& card = machine_.MotionCard;
    targetX_ = travel_.toX;
    targetY_ = travel_.toY;
    card.TMove(kAxisX, p.MachiningSpeed, p.MachiningAccel, targetX_);
    card.TMove(kAxisY, p.MachiningSpeed, p.MachiningAccel, targetY_);
    travel_.commanded = true;
    Enter(RunState::WaitClampMove);
}

// The travel is planned once, from where the table stands when the clamps first open; a resumed
// repositioning finishes that same travel, since the plate stayed held down meanwhile.
bool CAutoThread::PlanClampTravel()
{
    const CPunchPoint& step = Step();
    if (step.Axis != kRepositionAlongX && step.Axis != kRepositionAlongY) {
        MachineState& s = machine_.State;
        s.Mode = 0;
        EndRun();
        Tell("二次定位错误!", kDefaultCaption, MessageIcon::None);
        return false;
    }
    const MachineState& s = machine_.State;
    const Travel travel = TravelOf(step);
    travel_.fromX = s.MachinePosX.load();
    travel_.fromY = s.MachinePosY.load();
    travel_.toX = SubtractPulses(travel_.fromX, travel.x);
    travel_.toY = SubtractPulses(travel_.fromY, travel.y);
    return true;
}

void CAutoThread::WaitClampMove()
{
    targetX_ = travel_.toX;
    targetY_ = travel_.toY;
    if (AxesStillAtTarget())
        Enter(RunState::CloseClamps);
}

void CAutoThread::CloseClamps()
{
    if (!OutputOn(OutputFunction::ClampClose)) {
        Set(OutputFunction::ClampClose);
        return;
    }
    if (machine_.Advanced.SkipClampReleaseCheck != 0) {
        if (!RepositionDelayOver())
            return;
        Enter(RunState::ReleasePlate);
    }
    if (Input(InputFunction::ClampClosed) && !Input(InputFunction::ClampOpen)) {
        Clear(OutputFunction::HoldDown);
        Enter(RunState::ReleasePlate);
    }
}

// The plate now sits in the clamps as far along as the table travelled with them open: that
// travel is added to the shifts, which every later step's target is reduced by. Saved at once,
// so that a power cycle before the next hole keeps it.
void CAutoThread::ReleasePlate()
{
    if (OutputOn(OutputFunction::HoldDown)) {
        Clear(OutputFunction::HoldDown);
        return;
    }
    if (!Input(InputFunction::HoldDownOpen) || Input(InputFunction::HoldDownClosed))
        return;
    MachineState& s = machine_.State;
    s.RepositionShiftX = AddPulses(s.RepositionShiftX.load(), SubtractPulses(travel_.fromX, travel_.toX));
    s.RepositionShiftY = AddPulses(s.RepositionShiftY.load(), SubtractPulses(travel_.fromY, travel_.toY));
    s.Repositioned = true;
    travel_ = {};
    SaveCounters(machine_, CountersProgress);
    Enter(RunState::NextStep);
}

bool CAutoThread::RepositionDelayOver()
{
    const std::int32_t now = machine_.State.ElapsedMs.load();
    if (!delayRunning_) {
        delayRunning_ = true;
        delayStartMs_ = now;
    }
    return now - delayStartMs_ >= machine_.Advanced.RepositionDelayMs;
}

} // namespace vantor
