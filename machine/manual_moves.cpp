// Manual-move rules and the external jog buttons.
#include "machine/manual_moves.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vantor {
namespace {

bool Homed(const MachineState& s, int axis)
{
    return (axis == kAxisY ? s.HomedY : s.HomedX).load();
}

std::int32_t MachinePos(const MachineState& s, int axis)
{
    return (axis == kAxisY ? s.MachinePosY : s.MachinePosX).load();
}

} // namespace

// Homing is not tested here: StartManualMove's refusal adds that condition, while StartExternalJog
// applies the limits to an unhomed axis too.
bool BeyondSoftLimit(const MachineContext& machine, int axis, int direction)
{
    const AxisParams a = machine.Params.Axis(axis);
    if (!a.SoftLimitOn)
        return false;
    const std::int32_t position = MachinePos(machine.State, axis);
    // Standing exactly on a limit still counts as inside. With SoftLimitPos 10000, a positive move
    // is refused from 10001 but not from 10000, and the way back stays open from both.
    return direction < 0 ? position < a.SoftLimitNeg : position > a.SoftLimitPos;
}

double ApplySlowDownFactor(MachineContext& machine, int axis, int direction)
{
    const AxisParams a = machine.Params.Axis(axis);
    const std::int32_t position = MachinePos(machine.State, axis);
    bool slowed = false;
    // Before homing the position has no known reference, so the zones are ignored and the factor
    // stays 1.
    if (Homed(machine.State, axis) && a.DecelOn) {
        slowed = direction < 0 ? position < a.MmToPulses(a.DecelNeg) : position > a.MmToPulses(a.DecelPos);
    }
    const double factor = slowed ? 20.0 : 1.0;
    // Both axes share this one factor, so the latest call wins; storing 1 and false also clears
    // what an earlier slowed move left.
    machine.State.SlowFactor.store(factor);
    (axis == kAxisY ? machine.State.SlowedY : machine.State.SlowedX).store(slowed);
    return factor;
}

// The step length is a length: its sign never decides the way the axis goes, the button does.
std::int32_t JogStepPulses(const MachineContext& machine, int axis)
{
    const AxisParams a = machine.Params.Axis(axis);
    const double override = machine.State.SpeedOverride.load();
    // The override counts tenths: 10000 pulses per turn, a 5 mm lead, a 1 mm step and override 5
    // give 1000 pulses.
    const std::int32_t step = SaturatedPulses(a.PulsesPerRev * machine.Params.JogDistance / a.ScrewLead * override / 10);
    // The lowest 32-bit value has no positive counterpart, so abs would overflow on it.
    return step == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(step);
}

std::int32_t OffsetPosition(std::int32_t position, int direction, std::int32_t distance)
{
    // The sum is formed in double, which holds it exactly, so it cannot overflow before it is
    // clamped.
    return SaturatedPulses(static_cast<double>(position) + static_cast<double>(direction) * distance);
}

// Unlike StopManualMove, this leaves MonitorOn and Mode alone, so the caller keeps its hold on the
// card.
void EndManualMoveForHoming(MachineContext& machine)
{
    MachineState& s = machine.State;
    if (!s.Jogging.load() && s.PanelJogAxis.load() == 0) {
        return;
    }
    machine.MotionCard.DecelStop(kAxisX);
    machine.MotionCard.DecelStop(kAxisY);
    s.Jogging.store(false);
    s.PanelJogAxis.store(0);
    s.JogDirX.store(0);
    s.JogDirY.store(0);
}

bool StartExternalJog(MachineContext& machine, int axis, int direction, std::uint32_t inputs)
{
    const MachineParams& params = machine.Params;
    const AxisParams a = params.Axis(axis);
    // Refusing comes first, so a refused press leaves SlowFactor, the slowed flags and the jog
    // direction unchanged.
    if (BeyondSoftLimit(machine, axis, direction) || InputActive(params, InputFunction::PauseButton, inputs) ||
        InputActive(params, InputFunction::EmergencyStop, inputs)) {
        return false;
    }
    const double factor = ApplySlowDownFactor(machine, axis, direction);
    const double override = machine.State.SpeedOverride.load();
    Card& card = machine.MotionCard;
    // JogSpeed1 wins when both selectors are held. ManualSpeed 8000 at override 5 gives 4000 here
    // and 1000 below, each divided by 20 when slowed.
    if (InputActive(params, InputFunction::JogSpeed1, inputs)) {
        card.VMove(axis, override * a.ManualSpeed / 10 / factor, override * a.ManualAccel / 10, direction);
    } else if (InputActive(params, InputFunction::JogSpeed3, inputs)) {
        card.VMove(axis, override * a.ManualSpeed / 40 / factor, override * a.ManualAccel / 10, direction);
    } else {
        // In a step the override scales the distance, through JogStepPulses, and not the speed.
        const std::int32_t target = OffsetPosition(card.GetPos(axis), direction, JogStepPulses(machine, axis));
        card.TMove(axis, a.ManualSpeed / factor, a.ManualAccel, target);
    }
    (axis == kAxisY ? machine.State.JogDirY : machine.State.JogDirX).store(direction);
    return true;
}

} // namespace vantor
