// The simulated workshop machine: its parameters, wiring and build, shared by the tools and tests.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "sim/sim_config.h"

namespace vantor {

// A table-type machine with 100 pulses per millimetre on both axes, the drill head's switches,
// the clamp and hold-down feedback and the panel's buttons on inputs 1 to 16, the valves, clamps,
// hold-down and drilling signal on outputs 1 to 8 (9 to 16 are the programs' own), and drill
// timing that breaks the chip once a hole. `sim` is wired from `params` and `advanced`; change a
// port in both or call Rewire.
struct StandardMachine {
    MachineParams params;
    AdvancedSettings advanced;
    SimMachineConfig sim;

    void Rewire() { sim.wiring = WiringFrom(params, advanced); }
};

StandardMachine MakeStandardMachine();

} // namespace vantor
