// The manual move primitives, the increment move, work coordinates and the go-to moves.
#include "machine/manual_operation.h"

#include "machine/card.h"
#include "machine/go_zero_runner.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "machine/manual_moves.h"
#include "platform/c_numbers.h"
#include "platform/prompter.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vantor {

namespace {

struct ManualAxis {
    double speed;
    double accel;
    std::int32_t pulsesPerRev;
    double lead;
};

ManualAxis ManualAxisOf(const MachineParams& p, int axis)
{
    if (axis == kAxisY) {
        return {p.YManualSpeed, p.YManualAccel, p.YPulsesPerRev, p.YScrewLead};
    }
    return {p.XManualSpeed, p.XManualAccel, p.XPulsesPerRev, p.XScrewLead};
}

std::atomic<std::int32_t>& JogDirOf(MachineState& state, int axis)
{
    return axis == kAxisY ? state.JogDirY : state.JogDirX;
}

// Soft limits guard only an axis whose machine zero is known.
bool RefusedBySoftLimit(const MachineContext& machine, int axis, int direction)
{
    const MachineParams& p = machine.Params;
    const MachineState& s = machine.State;
    const bool y = axis == kAxisY;
    if (!(y ? s.HomedY.load() : s.HomedX.load()) || (y ? p.YSoftLimitOn : p.XSoftLimitOn) == 0) {
        return false;
    }
    const double position = y ? s.MachinePosY.load() : s.MachinePosX.load();
    if (direction < 0) {
        return position < (y ? p.YSoftLimitNeg : p.XSoftLimitNeg);
    }
    return position > (y ? p.YSoftLimitPos : p.XSoftLimitPos);
}

void PauseMonitor(MachineContext& machine)
{
    machine.State.MonitorOn.store(false);
    WaitMonitorIdle(machine);
}

void ResumeMonitor(MachineContext& machine)
{
    machine.State.MonitorOn.store(true);
}

// The typed number as the C library reads it: the longest valid prefix, 0 when there is none.
double NumberOf(std::string_view text)
{
    return Atof(text);
}

bool IsIncrementText(std::string_view text)
{
    if (text.empty() || std::string_view("XxYy").find(text.front()) == std::string_view::npos) {
        return false;
    }
    for (char c : text.substr(1)) {
        if (!(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

bool PauseSteadilyActive(MachineContext& machine)
{
    const InputRead read = ReadInputs(machine);
    return read.Stable && (InputActive(machine.Params, InputFunction::PauseButton, read.Word) ||
                           InputActive(machine.Params, InputFunction::EmergencyStop, read.Word));
}

void LineMoveAtMachiningSpeed(MachineContext& machine, std::int32_t x, std::int32_t y)
{
    const MachineParams& p = machine.Params;
    machine.MotionCard.LineMove(kAxisX, x, kAxisY, y, p.StartSpeed, p.MachiningSpeed, p.MachiningAccel);
}

} // namespace

namespace {

// Both kinds of move share the refusal, the slow-down factor and the monitor handshake; only the
// card call differs: an endless move at the overridden speed or a step at the plain manual speed.
bool StartManualMove(MachineContext& machine, int axis, int direction, bool step)
{
    if (RefusedBySoftLimit(machine, axis, direction)) {
        return false;
    }
    const double factor = ApplySlowDownFactor(machine, axis, direction);
    const ManualAxis m = ManualAxisOf(machine.Params, axis);
    PauseMonitor(machine);
    JogDirOf(machine.State, axis).store(direction);
    Card& card = machine.MotionCard;
    if (step) {
        card.TMove(axis, m.speed / factor, m.accel, card.GetPos(axis) + direction * JogStepPulses(machine, axis));
    } else {
        card.VMove(axis, machine.State.SpeedOverride.load() * m.speed / 10 / factor, m.accel, direction);
    }
    ResumeMonitor(machine);
    return true;
}

} // namespace

bool StartContinuousMove(MachineContext& machine, int axis, int direction)
{
    return StartManualMove(machine, axis, direction, false);
}

bool StartStepMove(MachineContext& machine, int axis, int direction)
{
    return StartManualMove(machine, axis, direction, true);
}

void StopManualMove(MachineContext& machine)
{
    MachineState& s = machine.State;
    PauseMonitor(machine);
    machine.MotionCard.DecelStop(kAxisX);
    machine.MotionCard.DecelStop(kAxisY);
    s.Jogging.store(false);
    s.JogDirX.store(0);
    s.JogDirY.store(0);
    s.Mode.store(0);
    ResumeMonitor(machine);
}

IncrementResult IncrementMove(MachineContext& machine, std::string_view text)
{
    if (PauseSteadilyActive(machine)) {
        return IncrementResult::Paused;
    }
    if (!IsIncrementText(text)) {
        machine.Messages.Show("命令错误!", "错误提示");
        return IncrementResult::BadText;
    }
    const int axis = (text.front() == 'Y' || text.front() == 'y') ? kAxisY : kAxisX;
    const double number = NumberOf(text.substr(1));
    const ManualAxis m = ManualAxisOf(machine.Params, axis);
    const auto distance = static_cast<std::int32_t>(std::trunc(number * m.pulsesPerRev / m.lead));
    PauseMonitor(machine);
    Card& card = machine.MotionCard;
    card.TMove(axis, m.speed, m.accel, card.GetPos(axis) + distance);
    JogDirOf(machine.State, axis).store(number > 0 ? 1 : -1);
    ResumeMonitor(machine);
    return IncrementResult::Moved;
}

void SetCurrentPointCoordinate(MachineContext& machine, int axis, double valueMm)
{
    const ManualAxis m = ManualAxisOf(machine.Params, axis);
    MachineState& s = machine.State;
    const double position = axis == kAxisY ? s.MachinePosY.load() : s.MachinePosX.load();
    const auto origin = static_cast<std::int32_t>(std::trunc(position - valueMm * m.pulsesPerRev / m.lead));
    (axis == kAxisY ? s.WorkOriginY : s.WorkOriginX).store(origin);
}

void ZeroAxisAtCurrentPoint(MachineContext& machine, int axis)
{
    MachineState& s = machine.State;
    PauseMonitor(machine);
    if (axis == kAxisY) {
        s.WorkOriginY.store(s.MachinePosY.load());
    } else {
        s.WorkOriginX.store(s.MachinePosX.load());
    }
    ResumeMonitor(machine);
}

void MoveToWorkZero(MachineContext& machine, GoZeroRunner& homing)
{
    PauseMonitor(machine);
    homing.Stop();
    LineMoveAtMachiningSpeed(machine, machine.State.WorkOriginX.load(), machine.State.WorkOriginY.load());
    ResumeMonitor(machine);
}

LoadingPointResult MoveToLoadingPoint(MachineContext& machine, GoZeroRunner& homing)
{
    const MachineParams& p = machine.Params;
    MachineState& s = machine.State;
    if (p.LoadPointOn == 0 || p.PositioningMode != 1 || !s.HomedX.load() || !s.HomedY.load()) {
        return LoadingPointResult::OpenZeroPointDialog;
    }
    PauseMonitor(machine);
    homing.Stop();
    if (p.LoadPointX != s.MachinePosX.load() || p.LoadPointY != s.MachinePosY.load()) {
        LineMoveAtMachiningSpeed(machine, p.LoadPointX, p.LoadPointY);
    }
    ResumeMonitor(machine);
    return LoadingPointResult::Moved;
}

} // namespace vantor
