// A simulated machine with its executor, machining clock and a stand-in for the program view.
#pragma once

#include "language/compiled_load.h"
#include "machine/auto_thread.h"
#include "machine/machine_context.h"
#include "machine/machining_clock.h"
#include "platform/posix/steady_clock.h"
#include "sim/lockstep.h"
#include "sim/simulated_card.h"
#include "sim/standard_machine.h"
#include "sim/virtual_clock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class CounterStore;
class Prompter;
class Terminator;

enum class RigTime { Virtual, Real };

// Everything a run needs besides the operator: the tools, the tests and the benchmarks build the
// same machine. In virtual time Play*() drives executor, clock and view in lockstep on the
// calling thread; in real time the caller runs the passes on threads and the RealTimeDriver.
class SimRig {
public:
    // `front`, when given, is the card the program talks to; it must pass every call on to
    // `card` (a test puts a recorder there).
    SimRig(const StandardMachine& build, RigTime time, Prompter& prompter, CounterStore& counters,
           Terminator& terminator, Card* front = nullptr);
    SimRig(const SimRig&) = delete;
    SimRig& operator=(const SimRig&) = delete;

    // Takes a compiled program as the document does after a load: the hole count and, under
    // automatic positioning, the work origin go to the machine state.
    void Load(CompiledLoad load);

    // What the view does each tick: takes the completed steps and clears the redraw request.
    void ViewPass();

    // Virtual time only: plays lockstep rounds until the run has ended and the executor is idle,
    // or timeoutMs of machine time have passed; true when it ended.
    bool PlayUntilStopped(std::int64_t timeoutMs);
    bool PlayUntil(const std::function<bool()>& done, std::int64_t timeoutMs);
    void PlayForMs(std::int64_t ms);

    SimulatedCard card;
    VirtualClock virtualClock{&card};
    SteadyClock steadyClock;
    MachineContext machine;
    CompiledLoad program;
    CAutoThread executor;
    CTimer timer;
    std::vector<std::size_t> drawn;  // step indices in the order the view was told of them
    std::uint64_t executorPasses = 0;

private:
    Lockstep lockstep_{virtualClock};
};

} // namespace vantor
