// The status monitor's guard over manual moves: hard limits, soft limits and slow-down zones.
#include "machine/monitor.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/prompter.h"

namespace vantor {

// What the guard needs of one axis. X and Y differ in one rule: a hard limit on X stops both
// axes, one on Y stops Y alone.
struct CStsThread::AxisWatch {
    int axis;
    std::atomic<std::int32_t>& machinePos;
    std::atomic<std::int32_t>& jogDir;
    std::atomic<bool>& slowed;
    bool homed;
    bool softLimitOn;
    double softLimitNeg;
    double softLimitPos;
    bool decelOn;
    std::int32_t decelNeg;  // pulses
    std::int32_t decelPos;
    double homeSpeed;
    double manualAccel;
    InputFunction limitPlus;
    InputFunction limitMinus;
    bool hardLimitStopsBoth;
    const char* hitNegative;
    const char* hitPositive;
    const char* hitSoftNegative;
    const char* hitSoftPositive;
};

bool CStsThread::WatchAxes()
{
    MachineState& s = machine_.State;
    const AxisParams px = machine_.Params.Axis(kAxisX);
    const AxisWatch x{kAxisX, s.MachinePosX, s.JogDirX, s.SlowedX, s.HomedX.load(),
                      px.SoftLimitOn, px.SoftLimitNeg, px.SoftLimitPos, px.DecelOn,
                      px.MmToPulses(px.DecelNeg), px.MmToPulses(px.DecelPos), px.HomeSpeed, px.ManualAccel,
                      InputFunction::LimitXPlus, InputFunction::LimitXMinus, true,
                      "X轴碰到负极限", "X轴碰到正极限", "X轴碰到软极限负", "X轴碰到软极限正"};
    if (!WatchAxis(x)) {
        return false;
    }
    const AxisParams py = machine_.Params.Axis(kAxisY);
    const AxisWatch y{kAxisY, s.MachinePosY, s.JogDirY, s.SlowedY, s.HomedY.load(),
                      py.SoftLimitOn, py.SoftLimitNeg, py.SoftLimitPos, py.DecelOn,
                      py.MmToPulses(py.DecelNeg), py.MmToPulses(py.DecelPos), py.HomeSpeed, py.ManualAccel,
                      InputFunction::LimitYPlus, InputFunction::LimitYMinus, false,
                      "Y轴碰到负极限", "Y轴碰到正极限", "Y轴碰到软极限负", "Y轴碰到软极限正"};
    return WatchAxis(y);
}

bool CStsThread::WatchAxis(const AxisWatch& watch)
{
    const std::uint32_t status = reads_.AxisStatus(watch.axis);
    watch.machinePos.store(machine_.MotionCard.GetPos(watch.axis));
    if (!WatchHardLimits(watch, status)) {
        return false;
    }
    if (!watch.hardLimitStopsBoth && !(status & Card::kMoving)) {
        watch.slowed.store(false);
    }
    if (!watch.homed || !watch.softLimitOn) {
        return true;
    }
    if (!WatchSoftLimits(watch)) {
        return false;
    }
    if (watch.decelOn) {
        WatchSlowDown(watch);
    }
    return true;
}

// Only a move towards the limit is stopped, so the operator can always jog off a limit.
bool CStsThread::WatchHardLimits(const AxisWatch& watch, std::uint32_t status)
{
    const MachineParams& params = machine_.Params;
    const int dir = watch.jogDir.load();
    const bool negative = (status & Card::kNegativeLimit) || InputActive(params, watch.limitMinus, monitorWord_);
    const bool positive = (status & Card::kPositiveLimit) || InputActive(params, watch.limitPlus, monitorWord_);
    const char* message = nullptr;
    if (negative && dir == -1) {
        message = watch.hitNegative;
    } else if (positive && dir == 1) {
        message = watch.hitPositive;
    }
    if (message == nullptr) {
        return true;
    }
    Card& card = machine_.MotionCard;
    if (watch.hardLimitStopsBoth) {
        card.SuddenStop(kAxisX);
        card.SuddenStop(kAxisY);
    } else {
        card.SuddenStop(watch.axis);
    }
    watch.jogDir.store(0);
    watch.slowed.store(false);
    // The axes are stopped and the pass ends with the box: a command need not wait for it.
    machine_.State.MonitorBusy.store(false);
    machine_.Messages.Show(message, kDefaultCaption, MessageIcon::Warning);
    return false;
}

bool CStsThread::WatchSoftLimits(const AxisWatch& watch)
{
    const int dir = watch.jogDir.load();
    const std::int32_t position = machine_.MotionCard.GetPos(watch.axis);
    const bool beyond = (position < watch.softLimitNeg && dir == -1) || (position > watch.softLimitPos && dir == 1);
    if (!beyond) {
        return true;
    }
    Card& card = machine_.MotionCard;
    for (int axis : {kAxisX, kAxisY}) {
        if (watch.decelOn) {
            card.SuddenStop(axis);
        } else {
            card.DecelStop(axis);
        }
    }
    watch.jogDir.store(0);
    machine_.State.MonitorBusy.store(false);
    machine_.Messages.Show(dir == -1 ? watch.hitSoftNegative : watch.hitSoftPositive, kDefaultCaption,
                           MessageIcon::Warning);
    return false;
}

// Inside a slow-down zone a jog towards the end of the travel drops to a twentieth of the homing
// speed, scaled by the override; the sign of the speed follows the move.
void CStsThread::WatchSlowDown(const AxisWatch& watch)
{
    if (watch.slowed.load()) {
        return;
    }
    const int dir = watch.jogDir.load();
    const std::int32_t position = machine_.MotionCard.GetPos(watch.axis);
    const bool inZone = (dir == -1 && position < watch.decelNeg) || (dir == 1 && position > watch.decelPos);
    if (!inZone || !(ReadAxisStatus(machine_, watch.axis) & Card::kMoving)) {
        return;
    }
    const double speed = machine_.State.SpeedOverride.load() * watch.homeSpeed / (dir == -1 ? -20.0 : 20.0);
    machine_.MotionCard.ChangeSpeed(watch.axis, speed, watch.manualAccel);
    watch.slowed.store(true);
}

} // namespace vantor
