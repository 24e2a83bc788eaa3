// The operator's run commands: automatic machining, breakpoint machining, pause and stop.
#pragma once

#include <functional>

namespace vantor {

struct MachineContext;

// The homing and preview threads belong to the operator window; a pause must end them and wait
// until they have ended. Empty functions stand for "nothing of the kind can run here".
struct WorkerStoppers {
    std::function<void()> StopHoming;
    std::function<void()> StopPreview;
};

// Starts a run (fresh, resumed or after a breakpoint, as the executor decides) unless a pause or
// emergency stop is held or the operator declines to machine without homing; true when started.
bool StartAutomaticMachining(MachineContext& machine, const WorkerStoppers& stoppers = {});

// Breakpoint machining with the number of holes the operator says are drilled already: the run
// starts at the next hole. A count that is not below the program's hole count is refused.
bool StartBreakpointMachining(MachineContext& machine, long holesDrilled, const WorkerStoppers& stoppers = {});

// Stops the axes and the run where they are; the next start resumes.
void PauseMachining(MachineContext& machine, const WorkerStoppers& stoppers = {});

// As pause, with the machining lamp off and the go-to commands allowed again. The run stays
// resumable exactly, repositioning shifts included.
void StopMachining(MachineContext& machine, const WorkerStoppers& stoppers = {});

} // namespace vantor
