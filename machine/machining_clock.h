// The machining clock: keeps ElapsedMs up to date while a run is timed.
#pragma once

namespace vantor {

struct MachineContext;

class CTimer {
public:
    explicit CTimer(MachineContext& machine) : machine_(machine) {}

    // One pass: refresh ElapsedMs when TimerRun is set, then sleep 1 ms.
    void Pass();

private:
    MachineContext& machine_;
};

} // namespace vantor
