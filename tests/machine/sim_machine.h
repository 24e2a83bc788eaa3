// A whole machine for tests: parameters, the simulated card on a virtual clock, and test doubles.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "machine/io_functions.h"
#include "machine/machine_context.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/lockstep.h"
#include "sim/simulated_card.h"
#include "sim/virtual_clock.h"

#include <optional>

namespace vantor {

// The operator's inputs on ports 1 to 8 and the clamp valve on output 2. With 2000 pulses per
// revolution and a 20 mm lead an axis has 100 pulses per mm. The simulated axes meet their origin
// switches at physical 0 coming from the start position 20000.
inline MachineParams TestParams()
{
    MachineParams params;
    auto wire = [&](InputFunction function, int port) {
        params.InputMask[static_cast<std::size_t>(function)] = InputPortMask(port);
    };
    wire(InputFunction::PauseButton, 1);
    wire(InputFunction::EmergencyStop, 2);
    wire(InputFunction::PreciseZero, 3);
    params.OutputMask[static_cast<std::size_t>(OutputFunction::ClampClose)] = 0x2;
    params.XHomeAccel = 500000;
    params.YHomeAccel = 500000;
    return params;
}

inline SimMachineConfig SimConfigFor(const MachineParams& params, const AdvancedSettings& advanced,
                                     std::optional<SimPlate> plate)
{
    SimMachineConfig config;
    config.wiring = WiringFrom(params, advanced);
    config.plate = plate;
    return config;
}

struct SimMachine {
    explicit SimMachine(const MachineParams& params = TestParams(),
                        const AdvancedSettings& advanced = {},
                        std::optional<SimPlate> plate = std::nullopt)
        : card(SimConfigFor(params, advanced, plate)),
          clock(&card),
          machine(card, clock, prompter, counters),
          lockstep(clock)
    {
        machine.Params = params;
        machine.Advanced = advanced;
        machine.State.MonitorOn.store(true);
    }

    double Physical(int axis) const { return card.PhysicalPosition(axis); }

    SimulatedCard card;
    VirtualClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine;
    Lockstep lockstep;
};

} // namespace vantor
