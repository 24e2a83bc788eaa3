// The stand-in homing launcher.
#include "machine/homing_launcher.h"

#include "machine/machine_context.h"

namespace vantor {

// Counts the request while PhotoZeroRequest still tells which kind it is, then puts the flags
// where the homing worker's end steps leave them.
void HomingRequestRecorder::StartHoming(MachineContext& machine)
{
    MachineState& state = machine.State;
    ++requests;
    if (state.PhotoZeroRequest.load()) {
        ++photoZeroRequests;
    }
    state.PhotoZeroRequest.store(false);
    state.Mode.store(0);
    state.MonitorOn.store(true);
    state.HomingRunning.store(false);
}

} // namespace vantor
