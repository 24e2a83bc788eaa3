// Filtered reads of inputs and axis status, whole-word output writes, and the worker handshakes.
#pragma once

#include "config/machine_params.h"
#include "machine/io_functions.h"

#include <atomic>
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

// Whether two reads of an axis status agree for the filter: in every bit but 0x08 and 0x20.
bool AxisStatusReadsAgree(std::uint32_t first, std::uint32_t second);

// A function with no port has mask 0 and is never active.
bool InputActive(const MachineParams& params, InputFunction function, std::uint32_t word);

// The output ports that carry `function`; 0 when none does.
std::uint32_t OutputFunctionMask(const MachineParams& params, OutputFunction function);

// OutputImage := (OutputImage AND NOT clearMask) OR setMask, then one SetOutput with the new word,
// all under the output lock, so two threads changing outputs at once never lose a change.
void ChangeOutputBits(MachineContext& machine, std::uint32_t setMask, std::uint32_t clearMask);
void SetOutputBits(MachineContext& machine, std::uint32_t mask);
void ClearOutputBits(MachineContext& machine, std::uint32_t mask);

// Sleeps `ms` on the clock in slices of at most 1 ms while `running` stays set; true when the whole
// time was slept, false as soon as the flag was seen clear. The long sleeps inside a worker pass
// go through here, so that a command which clears the worker's run flag is answered at once.
bool SleepWhileSet(Clock& clock, const std::atomic<bool>& running, int ms);

// The worker handshakes. A worker raises its busy flag before it tests its run flag and lowers
// it when the pass ends, and a pass ends within a millisecond of its run flag falling; so once
// the flag is seen clear the worker commands nothing more. Both wait 1 ms at a time, for a bounded
// time only (a card that hangs must not hang the operator too), and tell whether the worker let go.
//
// After MonitorOn was cleared: waits while MonitorBusy is set, at most kMonitorIdleWaitMs.
bool WaitMonitorIdle(MachineContext& machine);
// After AutoRun was cleared: waits while ExecutorBusy is set, at most kExecutorIdleWaitMs.
bool WaitExecutorIdle(MachineContext& machine);

inline constexpr int kMonitorIdleWaitMs = 100;
inline constexpr int kExecutorIdleWaitMs = 1000;

} // namespace vantor
