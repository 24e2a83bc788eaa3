// The simulated machine's wiring taken from the program's own parameters.
#include "sim/sim_config.h"

namespace vantor {

// Translates the program's parameters into the simulator's description of its machine, so both use
// the same port masks and level masks. MachineFor starts from the default geometry, takes its
// wiring from WiringFrom and reads a nonzero limit parameter as active-high.
SimWiring WiringFrom(const MachineParams& params, const AdvancedSettings& advanced)
{
    SimWiring wiring;
    wiring.inputMask = params.InputMask;
    wiring.outputMask = params.OutputMask;
    wiring.inputLevelMask = static_cast<std::uint32_t>(advanced.InputLevelMask);
    wiring.outputLevelMask = static_cast<std::uint32_t>(advanced.OutputLevelMask);
    return wiring;
}

SimMachineConfig MachineFor(const MachineParams& params, const AdvancedSettings& advanced)
{
    SimMachineConfig config;
    config.wiring = WiringFrom(params, advanced);
    config.axes[0].limitSwitchesHigh = params.XLimitActiveHigh != 0;
    config.axes[1].limitSwitchesHigh = params.YLimitActiveHigh != 0;
    return config;
}

} // namespace vantor
