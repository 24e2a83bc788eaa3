// Keeping the run counters, positions and work origins across a restart.
#pragma once

#include "config/counter_values.h"

namespace vantor {

struct MachineContext;

// Writes one group (CountersAll, CountersProgress, CountersG25) of the machine state to the
// counter store. Nothing is written while the store has no key yet.
void SaveCounters(MachineContext& machine, int group);

// Once at start-up: reads every stored value into the machine state (a missing value leaves its
// field), restarts an axis without homing at position 0 while keeping its G25 position's distance
// to it, saves everything back, and gives both positions to the card.
void LoadCounters(MachineContext& machine);

} // namespace vantor
