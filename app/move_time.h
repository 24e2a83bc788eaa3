// How long the table takes for a move as the executor commands it: trapezoidal ramps per axis or
// along the straight line.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"

#include <cstdint>

namespace vantor {

// Seconds a trapezoidal ramp takes over `distance` (in the ramp's own unit), starting from and
// braking down to `startSpeed`, limited to `speed`, with `acceleration`. A zero or negative
// acceleration is taken as instant, as the card takes it; a move whose speed limit is not above
// zero never arrives (infinity).
double RampSeconds(double distance, double speed, double acceleration, double startSpeed = 0);

// A move of the table from one machine position to another, in pulses.
struct TableMove {
    std::int32_t fromX = 0;
    std::int32_t fromY = 0;
    std::int32_t toX = 0;
    std::int32_t toY = 0;
    double speedFactor = 1.0;  // the target step's SpeedFactor
};

// Seconds the executor's move to a step takes: the small-step slow-down, then two simultaneous
// axis moves or one line move, chosen and parameterised as the executor does. 0 when the table
// is already there.
double ExecutorMoveSeconds(const TableMove& move, const MachineParams& params, const AdvancedSettings& advanced);

// Seconds of the repositioning's clamp travel: both axes at the full machining speed and
// acceleration, each on its own ramp.
double ClampTravelSeconds(const TableMove& move, const MachineParams& params);

} // namespace vantor
