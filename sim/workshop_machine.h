// The simulated machine the operator program drives when no real card is fitted.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "sim/sim_config.h"

namespace vantor {

// The workshop's table, wired as the parameters say: 1.5 m of travel on each axis, the origin
// switches just behind zero, both axes standing at zero at power-on.
SimMachineConfig WorkshopMachineFor(const MachineParams& params, const AdvancedSettings& advanced);

} // namespace vantor
