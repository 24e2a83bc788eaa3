// Plate repositioning: hold the plate down, open the clamps, move them along it, close, release.
#include "machine/auto_thread.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace vantor {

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

// Exactly one of the program's distances is set; the table carries the clamps that far back
// along the plate. Along X the Y axis also backs off one millimetre to free the clamp jaws.
void CAutoThread::MoveClamps()
{
    if (OutputOn(OutputFunction::ClampClose)) {
        Clear(OutputFunction::ClampClose);
        return;
    }
    if (machine_.Advanced.SkipClampReleaseCheck != 0)
        machine_.Timing.SleepMs(machine_.Advanced.RepositionDelayMs);
    else if (!Input(InputFunction::ClampOpen) || Input(InputFunction::ClampClosed))
        return;

    MachineState& s = machine_.State;
    Card& card = machine_.MotionCard;
    const std::int32_t distanceX = program_.Values.RepositionX;
    const std::int32_t distanceY = program_.Values.RepositionY;
    if (distanceX != 0 && distanceY != 0) {
        machine_.Messages.Show("二次定位错误!", kDefaultCaption, MessageIcon::None);
        s.AutoRun = false;
        Enter(RunState::WaitClampMove);
        return;
    }
    if (distanceX == 0) {
        targetX_ = card.GetPos(kAxisX) - s.RepositionShiftX.load();
        targetY_ = s.MachinePosY.load() - distanceY;
    } else {
        targetX_ = s.MachinePosX.load() - distanceX;
        targetY_ = card.GetPos(kAxisY) - PulsesPerMmY() - distanceY;
    }
    const MachineParams& p = machine_.Params;
    card.TMove(kAxisX, p.MachiningSpeed, p.MachiningAccel, targetX_);
    card.TMove(kAxisY, p.MachiningSpeed, p.MachiningAccel, targetY_);
    Enter(RunState::WaitClampMove);
}

void CAutoThread::WaitClampMove()
{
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
        machine_.Timing.SleepMs(machine_.Advanced.RepositionDelayMs);
        Enter(RunState::ReleasePlate);
    }
    if (Input(InputFunction::ClampClosed) && !Input(InputFunction::ClampOpen)) {
        Clear(OutputFunction::HoldDown);
        Enter(RunState::ReleasePlate);
    }
}

// From here on every step's target is reduced by the shifts; the end of the program and the
// stop command clear them.
void CAutoThread::ReleasePlate()
{
    if (OutputOn(OutputFunction::HoldDown)) {
        Clear(OutputFunction::HoldDown);
        return;
    }
    if (!Input(InputFunction::HoldDownOpen) || Input(InputFunction::HoldDownClosed))
        return;
    MachineState& s = machine_.State;
    const std::int32_t distanceX = program_.Values.RepositionX;
    const std::int32_t distanceY = program_.Values.RepositionY;
    if (distanceX == 0) {
        s.RepositionShiftX = PulsesPerMmX();
        s.RepositionShiftY = distanceY;
    } else if (distanceY == 0) {
        s.RepositionShiftX = distanceX;
        s.RepositionShiftY = PulsesPerMmY();
    }
    s.Repositioned = true;
    Enter(RunState::NextStep);
}

} // namespace vantor
