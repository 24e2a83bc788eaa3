// A simulated machine with every worker the operator program runs on it, and a stand-in view.
#pragma once

#include "language/compiled_load.h"
#include "machine/auto_thread.h"
#include "machine/homing_launcher.h"
#include "machine/machine_context.h"
#include "machine/machining_clock.h"
#include "machine/pass_runner.h"
#include "machine/status_monitor.h"
#include "sim/fast_forward.h"
#include "sim/real_time_driver.h"
#include "sim/simulated_card.h"
#include "sim/sleeping_clock.h"
#include "sim/standard_machine.h"
#include "sim/worker_lockstep.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class CounterStore;
class Prompter;
class Terminator;

enum class RigTime { Virtual, Real };

// Everything a run needs besides the operator: the tools, the tests and the benchmarks build the
// same machine with the same workers: the status monitor (with a homing launcher that ends each
// request at once, for the standard machine has no homing buttons), the executor, the machining
// clock, and a view that takes the drawn steps and clears the redraw request.
//
// In virtual time Play*() runs the workers' passes on the calling thread, each worker on its own
// timeline (WorkerLockstep); with SkipQuietStretches the machine is played on alone through the
// stretches in which every worker only waits for it (FastForward). In real time StartWorkers()
// puts monitor, executor and clock on threads and plays the machine with the wall clock; the
// caller does the view's work (ViewPass) as it likes.
class SimRig {
public:
    // `front`, when given, is the card the program talks to; it must pass every call on to
    // `card` (a test puts a recorder there).
    SimRig(const StandardMachine& build, RigTime time, Prompter& prompter, CounterStore& counters,
           Terminator& terminator, Card* front = nullptr);
    ~SimRig();
    SimRig(const SimRig&) = delete;
    SimRig& operator=(const SimRig&) = delete;

    // Takes a compiled program as the document does after a load: the hole count and, under
    // automatic positioning, the work origin go to the machine state. A plate is laid for it with
    // its frame at the work origin (the program's frame).
    void Load(CompiledLoad load);

    // What the view does each tick: takes the completed steps and clears the redraw request.
    void ViewPass();

    // Virtual time only: plays passes until the run has ended and the executor is idle, or
    // timeoutMs of machine time have passed; true when it ended.
    bool PlayUntilStopped(std::int64_t timeoutMs);
    // Plays passes until `done` holds (checked before each pass) or timeoutMs have passed.
    bool PlayUntil(const std::function<bool()>& done, std::int64_t timeoutMs);
    void PlayForMs(std::int64_t ms);
    // Jumps through quiet stretches (off by default: a test that watches the machine between
    // passes sees every pass).
    void SkipQuietStretches(bool on) { skipQuiet_ = on; }
    // Machine time: the schedule's in virtual time, the simulated machine's in real time.
    std::int64_t NowUs() const;
    // When anything the workers act on last changed (virtual time).
    std::int64_t LastChangeUs() const { return fastForward_.LastChangeUs(); }
    // When the executor's next pass begins (virtual time): ahead of NowUs() while the executor
    // sleeps inside a pass (a dwell, a drill stop).
    std::int64_t ExecutorWakeUs() const { return lockstep.WakeUs(executorWorker_); }

    // Real time only: monitor, executor and clock on their threads, the machine on the wall clock.
    void StartWorkers();
    void StopWorkers();
    // Real time: calls `look` with the executor's thread stopped between two passes, so that its
    // state may be read; the executor then goes on. In virtual time it only calls `look`.
    void WithExecutorHeld(const std::function<void()>& look);

    SimulatedCard card;
    WorkerLockstep lockstep;
    SleepingClock realClock;
    MachineContext machine;
    CompiledLoad program;
    HomingRequestRecorder homing;
    CStsThread monitor;
    CAutoThread executor;
    CTimer timer;
    std::vector<std::size_t> drawn;  // step indices in the order the view was told of them
    std::atomic<std::uint64_t> executorPasses{0};

private:
    void PlayPass(std::int64_t endUs);

    RigTime time_;
    FastForward fastForward_{machine, executor};
    bool skipQuiet_ = false;
    int timerWorker_ = -1;
    int monitorWorker_ = -1;
    int executorWorker_ = -1;
    int workers_ = 0;
    std::uint32_t passedSinceJump_ = 0;  // one bit per worker that took a pass since the last jump
    std::optional<RealTimeDriver> driver_;
    std::optional<PassRunner> monitorRunner_;
    std::optional<PassRunner> executorRunner_;
    std::optional<PassRunner> timerRunner_;
};

} // namespace vantor
