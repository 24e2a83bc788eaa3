// The main frame's own commands.
#include "app/frame_commands.h"

#include "machine/machine_context.h"
#include "machine/machine_io.h"

namespace vantor {

// Carries out the frame's commands by loading a value from the machine state, working out the new
// one and storing it back. An output change also pauses the monitor around its work. Axis 0 stands
// for no selection.
void ToggleSelectedAxis(MachineState& state, int axis)
{
    state.SelectedAxis.store(state.SelectedAxis.load() == axis ? 0 : axis);
}

void ToggleOutput(MachineContext& machine, OutputFunction function)
{
    WithMonitorPaused(machine, [&] {
        const std::uint32_t mask = OutputFunctionMask(machine.Params, function);
        const std::uint32_t image = machine.State.OutputImage.load();
        // Bits now off go in the first set and bits now on in the second, so each flips by itself:
        // mask 0110 with image 0010 gives 0100 and 0010.
        ChangeOutputBits(machine, mask & ~image, mask & image);
    });
}

void ToggleDryRun(MachineState& state) { state.DryRun.store(!state.DryRun.load()); }

bool RaiseSpeedOverride(MachineState& state)
{
    const std::int32_t value = state.SpeedOverride.load();
    if (value >= kMaxSpeedOverride)
        return false;
    state.SpeedOverride.store(value + 1);
    return true;
}

bool LowerSpeedOverride(MachineState& state)
{
    const std::int32_t value = state.SpeedOverride.load();
    if (value <= kMinSpeedOverride)
        return false;
    state.SpeedOverride.store(value - 1);
    return true;
}

void WithMonitorPaused(MachineContext& machine, const std::function<void()>& work)
{
    machine.State.MonitorOn.store(false);
    WaitMonitorIdle(machine);
    work();
    // Set whatever the flag was before, so a nested call would end the outer pause early.
    machine.State.MonitorOn.store(true);
}

} // namespace vantor
