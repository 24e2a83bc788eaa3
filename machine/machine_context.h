// The records a running machine shares, and the services it reaches the outside world through.
#pragma once

#include "config/advanced_settings.h"
#include "config/data_files.h"
#include "config/machine_params.h"
#include "machine/machine_state.h"

#include <string>
#include <utility>

namespace vantor {

class Card;
class Clock;
class CounterStore;
class Prompter;
class Terminator;

// One per machine, passed by reference to everything that works on it. Two contexts side by side
// are two independent machines. The services are borrowed: their owner outlives the context.
struct MachineContext {
    MachineContext(std::string dataRoot, Card& card, Clock& clock, Prompter& prompter,
                   CounterStore& counterStore, Terminator& terminator)
        : Files{std::move(dataRoot), prompter, terminator},
          MotionCard(card),
          Timing(clock),
          Messages(prompter),
          Counters(counterStore)
    {
    }

    MachineContext(const MachineContext&) = delete;
    MachineContext& operator=(const MachineContext&) = delete;

    MachineParams Params;
    AdvancedSettings Advanced;
    MachineState State;
    DataFiles Files;

    // Set by a successful restore of the parameter backup; the next close then asks nothing.
    bool RestartPending = false;

    Card& MotionCard;
    Clock& Timing;
    Prompter& Messages;
    CounterStore& Counters;
};

} // namespace vantor
