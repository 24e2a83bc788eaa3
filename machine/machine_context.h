// The records a running machine shares, and the services it reaches the outside world through.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "machine/machine_state.h"


namespace vantor {

class Card;
class Clock;
class CounterStore;
class Prompter;

// One per machine, passed by reference to everything that works on it. Two contexts side by side
// are two independent machines. The services are borrowed: their owner outlives the context.
struct MachineContext {
    MachineContext(Card& card, Clock& clock, Prompter& prompter, CounterStore& counterStore)
        : MotionCard(card),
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

    Card& MotionCard;
    Clock& Timing;
    Prompter& Messages;
    CounterStore& Counters;
};

} // namespace vantor
