// The manual-move rules shared by every source of a jog: soft-limit refusal, slow-down factor,
// step length, and the start of a move from an external jog button.
#pragma once

#include <cstdint>

namespace vantor {

struct MachineContext;

// Whether the axis (kAxisX or kAxisY) has its soft limits on and already stands beyond the limit
// in the direction of the move (+1 or -1), by MachinePosX or MachinePosY.
bool BeyondSoftLimit(const MachineContext& machine, int axis, int direction);

// 20 when the axis is homed, its slow-down zones are on and its position lies beyond the
// slow-down position in the direction of the move; otherwise 1. Records the factor in SlowFactor
// and whether the move runs slowed in SlowedX or SlowedY.
double ApplySlowDownFactor(MachineContext& machine, int axis, int direction);

// One jog step in pulses: JogDistance scaled by the speed override, never negative.
std::int32_t JogStepPulses(const MachineContext& machine, int axis);

// position + direction × distance, saturated at the ends of the pulse range so that a target
// never wraps round to the other side.
std::int32_t OffsetPosition(std::int32_t position, int direction, std::int32_t distance);

// Ends a manual move before homing or the zero search takes the axes, whose first move would
// otherwise leave the other axis jogging unwatched. The caller holds the card (MonitorOn
// cleared); nothing happens when no jog runs.
void EndManualMoveForHoming(MachineContext& machine);

// Starts the move of an external jog button, as the status monitor does when one is pressed:
// continuous at full or quarter speed while a speed selector is held, otherwise one step. Refused
// (false, nothing moves) when the axis's soft limits are on and it already stands beyond the
// limit in that direction, or when pause or emergency stop is active in `inputs`.
bool StartExternalJog(MachineContext& machine, int axis, int direction, std::uint32_t inputs);

} // namespace vantor
