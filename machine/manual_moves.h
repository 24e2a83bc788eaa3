// The manual-move rules shared by every source of a jog: slow-down factor, step length, and the
// start of a move from an external jog button.
#pragma once

#include <cstdint>

namespace vantor {

struct MachineContext;

// 20 when the axis (kAxisX or kAxisY) is homed, its slow-down zones are on and its position lies
// beyond the slow-down position in the direction of the move (+1 or -1); otherwise 1. Records the
// factor in SlowFactor and whether the move runs slowed in SlowedX or SlowedY.
double ApplySlowDownFactor(MachineContext& machine, int axis, int direction);

// One jog step in pulses: JogDistance scaled by the speed override.
std::int32_t JogStepPulses(const MachineContext& machine, int axis);

// Starts the move of an external jog button, as the status monitor does when one is pressed:
// continuous at full or quarter speed while a speed selector is held, otherwise one step. Refused
// (false, nothing moves) when the axis's soft limits are on and it already stands beyond the
// limit in that direction, or when pause or emergency stop is active in `inputs`.
bool StartExternalJog(MachineContext& machine, int axis, int direction, std::uint32_t inputs);

} // namespace vantor
