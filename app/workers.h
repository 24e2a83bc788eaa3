// Every worker of the running machine, with the runners that loop their passes on threads.
#pragma once

#include "machine/auto_thread.h"
#include "machine/go_zero_runner.h"
#include "machine/machining_clock.h"
#include "machine/pass_runner.h"
#include "machine/status_monitor.h"

namespace vantor {

struct MachineContext;

// Owns the status monitor, the executor, the machining clock and the homing runner. Start and
// Stop keep the operator program's order: the monitor first, then the executor, then the clock;
// at exit the same order, each stopped and joined, so that no worker touches the card once the
// outputs go off. Stop is also what the destructor does.
class Workers {
public:
    Workers(MachineContext& machine, ExecutorProgram program);
    ~Workers() { Stop(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The monitor with MonitorOn set, the executor idle (AutoRun clear), the clock.
    void Start();
    // Ends a homing request, then halts and joins the monitor, the executor and the clock.
    void Stop();
    bool Running() const { return monitorRunner_.Running(); }

    CStsThread& Monitor() { return monitor_; }
    CAutoThread& Executor() { return executor_; }
    CTimer& MachiningClock() { return clock_; }
    GoZeroRunner& Homing() { return homing_; }

private:
    MachineContext& machine_;
    GoZeroRunner homing_;
    CStsThread monitor_;
    CAutoThread executor_;
    CTimer clock_;
    PassRunner monitorRunner_;
    PassRunner executorRunner_;
    PassRunner clockRunner_;
};

} // namespace vantor
