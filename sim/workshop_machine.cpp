// The workshop's simulated table.
#include "sim/workshop_machine.h"

namespace vantor {

// Takes the configuration MachineFor builds from the parameters and overwrites the travel limits
// and start position of each axis.
SimMachineConfig WorkshopMachineFor(const MachineParams& params, const AdvancedSettings& advanced)
{
    SimMachineConfig config = MachineFor(params, advanced);
    for (SimAxisGeometry& axis : config.axes) {
        axis.negativeLimit = -5000;
        axis.positiveLimit = 150000;
        axis.startPosition = 0;
    }
    return config;
}

} // namespace vantor
