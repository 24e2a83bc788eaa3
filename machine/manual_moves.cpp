// Manual-move rules and the external jog buttons.
#include "machine/manual_moves.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"

#include <cmath>

namespace vantor {
namespace {

struct AxisView {
    bool homed;
    bool decelOn;
    bool softLimitOn;
    double softLimitNeg;
    double softLimitPos;
    double decelNegMm;
    double decelPosMm;
    double manualSpeed;
    double manualAccel;
    double pulsesPerRev;
    double lead;
    std::int32_t position;
};

AxisView ViewOf(const MachineContext& machine, int axis)
{
    const MachineParams& p = machine.Params;
    const MachineState& s = machine.State;
    if (axis == kAxisY) {
        return {s.HomedY.load(), p.YDecelOn != 0, p.YSoftLimitOn != 0, p.YSoftLimitNeg, p.YSoftLimitPos,
                p.YDecelNeg, p.YDecelPos, p.YManualSpeed, p.YManualAccel,
                static_cast<double>(p.YPulsesPerRev), p.YScrewLead, s.MachinePosY.load()};
    }
    return {s.HomedX.load(), p.XDecelOn != 0, p.XSoftLimitOn != 0, p.XSoftLimitNeg, p.XSoftLimitPos,
            p.XDecelNeg, p.XDecelPos, p.XManualSpeed, p.XManualAccel,
            static_cast<double>(p.XPulsesPerRev), p.XScrewLead, s.MachinePosX.load()};
}

std::int32_t MmToPulses(const AxisView& view, double mm)
{
    return static_cast<std::int32_t>(std::trunc(view.pulsesPerRev * mm / view.lead));
}

bool BeyondSoftLimit(const AxisView& view, int direction)
{
    if (!view.softLimitOn) {
        return false;
    }
    return direction < 0 ? view.position < view.softLimitNeg : view.position > view.softLimitPos;
}

} // namespace

double ApplySlowDownFactor(MachineContext& machine, int axis, int direction)
{
    const AxisView view = ViewOf(machine, axis);
    bool slowed = false;
    if (view.homed && view.decelOn) {
        slowed = direction < 0 ? view.position < MmToPulses(view, view.decelNegMm)
                               : view.position > MmToPulses(view, view.decelPosMm);
    }
    const double factor = slowed ? 20.0 : 1.0;
    machine.State.SlowFactor.store(factor);
    (axis == kAxisY ? machine.State.SlowedY : machine.State.SlowedX).store(slowed);
    return factor;
}

std::int32_t JogStepPulses(const MachineContext& machine, int axis)
{
    const AxisView view = ViewOf(machine, axis);
    const double override = machine.State.SpeedOverride.load();
    return static_cast<std::int32_t>(std::trunc(view.pulsesPerRev * machine.Params.JogDistance / view.lead * override / 10));
}

bool StartExternalJog(MachineContext& machine, int axis, int direction, std::uint32_t inputs)
{
    const MachineParams& params = machine.Params;
    const AxisView view = ViewOf(machine, axis);
    if (BeyondSoftLimit(view, direction) || InputActive(params, InputFunction::PauseButton, inputs) ||
        InputActive(params, InputFunction::EmergencyStop, inputs)) {
        return false;
    }
    const double factor = ApplySlowDownFactor(machine, axis, direction);
    const double override = machine.State.SpeedOverride.load();
    Card& card = machine.MotionCard;
    if (InputActive(params, InputFunction::JogSpeed1, inputs)) {
        card.VMove(axis, override * view.manualSpeed / 10 / factor, override * view.manualAccel / 10, direction);
    } else if (InputActive(params, InputFunction::JogSpeed3, inputs)) {
        card.VMove(axis, override * view.manualSpeed / 40 / factor, override * view.manualAccel / 10, direction);
    } else {
        const std::int32_t target = card.GetPos(axis) + direction * JogStepPulses(machine, axis);
        card.TMove(axis, view.manualSpeed / factor, view.manualAccel, target);
    }
    (axis == kAxisY ? machine.State.JogDirY : machine.State.JogDirX).store(direction);
    return true;
}

} // namespace vantor
