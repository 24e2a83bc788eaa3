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
#include <optional>
#include <string>

namespace vantor {

namespace {

std::atomic<std::int32_t>& JogDirOf(MachineState& state, int axis)
{
    return axis == kAxisY ? state.JogDirY : state.JogDirX;
}

// Soft limits guard only an axis whose machine zero is known.
bool RefusedBySoftLimit(const MachineContext& machine, int axis, int direction)
{
    const bool homed = (axis == kAxisY ? machine.State.HomedY : machine.State.HomedX).load();
    return homed && BeyondSoftLimit(machine, axis, direction);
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
    const AxisParams a = machine.Params.Axis(axis);
    PauseMonitor(machine);
    JogDirOf(machine.State, axis).store(direction);
    Card& card = machine.MotionCard;
    if (step) {
        const std::int32_t target = OffsetPosition(card.GetPos(axis), direction, JogStepPulses(machine, axis));
        card.TMove(axis, a.ManualSpeed / factor, a.ManualAccel, target);
    } else {
        card.VMove(axis, machine.State.SpeedOverride.load() * a.ManualSpeed / 10 / factor, a.ManualAccel, direction);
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
    s.PanelJogAxis.store(0);
    s.JogDirX.store(0);
    s.JogDirY.store(0);
    s.Mode.store(0);
    ResumeMonitor(machine);
}

namespace {

// The card's target for an increment of `number` millimetres from `position`; nothing when the
// number is not finite or the target lies beyond the pulse range, where a wrapped or clamped
// target would drive the axis somewhere the operator never typed.
std::optional<std::int32_t> IncrementTarget(const AxisParams& axis, std::int32_t position, double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    return PulsesInRange(static_cast<double>(position) + axis.ExactPulses(number));
}

} // namespace

IncrementResult IncrementMove(MachineContext& machine, std::string_view text)
{
    if (PauseSteadilyActive(machine)) {
        return IncrementResult::Paused;
    }
    const bool textFits = IsIncrementText(text);
    const int axis = textFits && (text.front() == 'Y' || text.front() == 'y') ? kAxisY : kAxisX;
    // The number after the letter as atof reads it: the longest valid prefix, 0 when empty.
    const double number = textFits ? Atof(text.substr(1)) : 0;
    Card& card = machine.MotionCard;
    const std::int32_t position = card.GetPos(axis);
    const std::optional<std::int32_t> target =
        textFits ? IncrementTarget(machine.Params.Axis(axis), position, number) : std::nullopt;
    if (!target) {
        machine.Messages.Show("命令错误!", "错误提示");
        return IncrementResult::BadText;
    }
    PauseMonitor(machine);
    card.TMove(axis, machine.Params.Axis(axis).ManualSpeed, machine.Params.Axis(axis).ManualAccel, *target);
    // The monitor guards limits by this direction, so it follows the move itself; a move of no
    // pulses keeps the rule of the typed number (0 and below: -1).
    const int direction = *target != position ? (*target > position ? 1 : -1) : (number > 0 ? 1 : -1);
    JogDirOf(machine.State, axis).store(direction);
    ResumeMonitor(machine);
    return IncrementResult::Moved;
}

bool SetCurrentPointCoordinate(MachineContext& machine, int axis, double valueMm)
{
    MachineState& s = machine.State;
    const double position = axis == kAxisY ? s.MachinePosY.load() : s.MachinePosX.load();
    const AxisParams a = machine.Params.Axis(axis);
    const double exact = position - valueMm * a.PulsesPerRev / a.ScrewLead;
    const std::optional<std::int32_t> origin = std::isfinite(valueMm) ? PulsesInRange(exact) : std::nullopt;
    if (!origin) {
        return false;
    }
    (axis == kAxisY ? s.WorkOriginY : s.WorkOriginX).store(*origin);
    return true;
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
