// Filtered reads of inputs and axis status, whole-word output writes, and the worker handshakes.
#pragma once

#include "config/machine_params.h"
#include "machine/io_functions.h"

#include <cstdint>

namespace vantor {

class Clock;
struct MachineContext;

// Busy-waits on the clock's counter without giving up the thread.
void WaitMicroseconds(Clock& clock, std::int64_t us);

struct InputRead {
    bool Stable = false;     // both reads agreed
    std::uint32_t Word = 0;  // the first read
};

// Two reads of the general inputs with the general filter time between them. The caller decides
// what an unstable read means and whether to keep the word in InputImage.
InputRead ReadInputs(MachineContext& machine);

// Two reads of an axis status (kAxisX or kAxisY) with the dedicated filter time between them.
// When they agree in every bit but 0x08 (origin) and 0x20, the first is stored as the axis's
// status; either way the stored status is returned.
std::uint32_t ReadAxisStatus(MachineContext& machine, int axis);

// A function with no port has mask 0 and is never active.
bool InputActive(const MachineParams& params, InputFunction function, std::uint32_t word);

// The output ports that carry `function`; 0 when none does.
std::uint32_t OutputFunctionMask(const MachineParams& params, OutputFunction function);

// OutputImage := (OutputImage AND NOT clearMask) OR setMask, then one SetOutput with the new word,
// all under the output lock, so two threads changing outputs at once never lose a change.
void ChangeOutputBits(MachineContext& machine, std::uint32_t setMask, std::uint32_t clearMask);
void SetOutputBits(MachineContext& machine, std::uint32_t mask);
void ClearOutputBits(MachineContext& machine, std::uint32_t mask);

// After MonitorOn was cleared: sleeps 1 ms at a time while MonitorBusy is set, at most 5 times.
void WaitMonitorIdle(MachineContext& machine);

// After AutoRun was cleared: sleeps 1 ms at a time while ExecutorBusy is set, at most 100 times.
void WaitExecutorIdle(MachineContext& machine);

} // namespace vantor
