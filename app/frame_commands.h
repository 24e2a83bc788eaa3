// The commands that act on the main frame's own state: axis selection, the drill-motor and clamp
// toggles, the dry-run switch and the speed override.
#pragma once

#include "machine/io_functions.h"

#include <functional>

namespace vantor {

struct MachineContext;
struct MachineState;

// Selecting the selected axis again selects none.
void ToggleSelectedAxis(MachineState& state, int axis);
// Flips the output's bits in the output word and writes it, with the monitor paused.
void ToggleOutput(MachineContext& machine, OutputFunction function);
void ToggleDryRun(MachineState& state);
// One tenth up or down, within 1 and 16; false when already at the bound.
bool RaiseSpeedOverride(MachineState& state);
bool LowerSpeedOverride(MachineState& state);
// Runs `work` with the monitor paused (a diagnostics dialog reads the card itself).
void WithMonitorPaused(MachineContext& machine, const std::function<void()>& work);

inline constexpr int kMinSpeedOverride = 1;
inline constexpr int kMaxSpeedOverride = 16;

} // namespace vantor
