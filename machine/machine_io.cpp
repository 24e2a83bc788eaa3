// The three I/O primitives every machine worker goes through, and the busy-flag handshakes.
#include "machine/machine_io.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "platform/clock.h"

#include <atomic>
#include <mutex>

namespace vantor {

namespace {

// The origin bit may bounce between two reads, and 0x20 is not consulted at all.
constexpr std::uint32_t kStatusBitsIgnoredByFilter = 0x08 | 0x20;

// Sleeps at most maxSleeps times and then tests the flag once more, so a flag that clears during
// the last sleep still counts as idle. With maxSleeps 0 it is a plain test.
bool WaitWhileBusy(Clock& clock, const std::atomic<bool>& busy, int maxSleeps)
{
    for (int i = 0; i < maxSleeps && busy.load(); ++i)
        clock.SleepMs(1);
    return !busy.load();
}

} // namespace

void WaitMicroseconds(Clock& clock, std::int64_t us)
{
    clock.FilterWaitMicroseconds(us);
}

InputRead ReadInputs(MachineContext& machine)
{
    const auto levels = static_cast<std::uint32_t>(machine.Advanced.InputLevelMask);
    const std::uint32_t first = machine.MotionCard.GetInput(levels);
    WaitMicroseconds(machine.Timing, machine.Advanced.GeneralFilterUs);
    const std::uint32_t second = machine.MotionCard.GetInput(levels);
    // The first word is returned even when the two reads differ; the flag beside it tells the
    // caller whether they agreed.
    return {first == second, first};
}

std::uint32_t ReadAxisStatus(MachineContext& machine, int axis)
{
    std::atomic<std::int32_t>& stored =
        axis == kAxisY ? machine.State.AxisStatusY : machine.State.AxisStatusX;
    const std::uint32_t first = machine.MotionCard.GetAxisStatus(axis);
    WaitMicroseconds(machine.Timing, machine.Advanced.DedicatedFilterUs);
    const std::uint32_t second = machine.MotionCard.GetAxisStatus(axis);
    // When the reads disagree the stored word is left alone, and the caller gets the last status
    // that was agreed on.
    if (AxisStatusReadsAgree(first, second))
        stored.store(static_cast<std::int32_t>(first));
    return static_cast<std::uint32_t>(stored.load());
}

bool AxisStatusReadsAgree(std::uint32_t first, std::uint32_t second)
{
    // For example 0x01 and 0x09 differ only in 0x08 and agree, while 0x01 and 0x03 differ in 0x02
    // and do not.
    return ((first ^ second) & ~kStatusBitsIgnoredByFilter) == 0;
}

bool InputActive(const MachineParams& params, InputFunction function, std::uint32_t word)
{
    const auto index = static_cast<std::size_t>(function);
    if (index >= params.InputMask.size())
        return false;
    // A function with mask 0 is never active; a mask of several bits is active as soon as one of
    // them is set.
    return (word & static_cast<std::uint32_t>(params.InputMask[index])) != 0;
}

std::uint32_t OutputFunctionMask(const MachineParams& params, OutputFunction function)
{
    const auto index = static_cast<std::size_t>(function);
    if (index >= params.OutputMask.size())
        return 0;
    return static_cast<std::uint32_t>(params.OutputMask[index]);
}

void ChangeOutputBits(MachineContext& machine, std::uint32_t setMask, std::uint32_t clearMask)
{
    // The lock spans the read, the change and the card write. Without it two threads could each
    // start from the same image and lose the other's bits, or reach the card in the wrong order.
    std::lock_guard lock(machine.State.OutputLock);
    // Clearing comes first, so a bit in both masks ends up set. Image 0110 with clear 0010 and set
    // 1000 becomes 1100.
    const std::uint32_t word = (machine.State.OutputImage.load() & ~clearMask) | setMask;
    machine.State.OutputImage.store(word);
    machine.MotionCard.SetOutput(word, static_cast<std::uint32_t>(machine.Advanced.OutputLevelMask));
}

void SetOutputBits(MachineContext& machine, std::uint32_t mask)
{
    ChangeOutputBits(machine, mask, 0);
}

void ClearOutputBits(MachineContext& machine, std::uint32_t mask)
{
    ChangeOutputBits(machine, 0, mask);
}

// Returns true when the time has run out and false when the flag was cleared first. A time of 0 or
// less returns true without looking at the flag.
bool SleepWhileSet(Clock& clock, const std::atomic<bool>& running, int ms)
{
    if (ms <= 0)
        return true;
    const std::int64_t frequency = clock.Frequency();
    // Multiplying before dividing keeps the fraction of a second: 250 ms at 1000000 ticks per
    // second is 250000 ticks.
    const std::int64_t end = clock.Ticks() + static_cast<std::int64_t>(ms) * frequency / 1000;
    while (running.load()) {
        if (clock.Ticks() >= end)
            return true;
        clock.SleepMs(1);
    }
    return false;
}

bool WaitMonitorIdle(MachineContext& machine)
{
    return WaitWhileBusy(machine.Timing, machine.State.MonitorBusy, kMonitorIdleWaitMs);
}

bool WaitExecutorIdle(MachineContext& machine)
{
    return WaitWhileBusy(machine.Timing, machine.State.ExecutorBusy, kExecutorIdleWaitMs);
}

} // namespace vantor
