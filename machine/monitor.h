// The status monitor (CStsThread): watches inputs, limits and slow-down zones outside runs.
#pragma once

#include "machine/monitor_reads.h"
#include "config/advanced_settings.h"
#include "machine/io_functions.h"

#include <atomic>
#include <cstdint>

namespace vantor {

class HomingLauncher;
struct MachineContext;

// Pass() is one pass of the monitor's loop; a PassRunner repeats it on the monitor thread, a test
// calls it in lockstep with the virtual clock. Everything the monitor keeps for itself (input
// word, latch word, locked work position) is touched only by the thread that runs the passes.
class CStsThread {
public:
    CStsThread(MachineContext& machine, HomingLauncher& homing) : machine_(machine), homing_(homing) {}

    void Pass();

    // The inputs the event handler has seen pressed and not yet released, one bit per port.
    std::uint32_t LatchWord() const { return latch_; }

    // How long a pass that ends normally pauses before the next.
    static std::int64_t PassPauseUs(const AdvancedSettings& advanced);

private:
    struct AxisWatch;

    // Runs the handlers in their fixed order for a new input word; true when it started a run.
    bool HandleInputChange(std::uint32_t word);
    bool Pressed(InputFunction function, std::uint32_t word) const;
    bool Released(InputFunction function, std::uint32_t word) const;
    bool Latched(InputFunction function) const;
    void Latch(InputFunction function, bool on);
    void HandleAutoSwitch(std::uint32_t word);
    bool TryStartRun(InputFunction button, bool singleHole, std::uint32_t word);
    void HandleDrillButtons(std::uint32_t word);
    void HandleJogButton(InputFunction button, int axis, int direction, std::uint32_t word);
    void HandleStopButton(InputFunction button, std::uint32_t word);
    void HandleZeroWork(std::uint32_t word);
    void HandleHomeButton(std::uint32_t word);
    void HandleZeroSearchButton(std::uint32_t word);
    void HandlePositionLock(std::uint32_t word);

    void SoundMaterialAlarm();
    void CatchUpSwitches(std::uint32_t word);
    // Hard limits, soft limits and slow-down zones of X, then Y; false means "start the next
    // pass now".
    bool WatchAxes();
    bool WatchAxis(const AxisWatch& watch);
    bool WatchHardLimits(const AxisWatch& watch, std::uint32_t status);
    bool WatchSoftLimits(const AxisWatch& watch);
    void WatchSlowDown(const AxisWatch& watch);

    MachineContext& machine_;
    HomingLauncher& homing_;
    MonitorReads reads_{machine_};
    std::uint32_t monitorWord_ = 0;
    std::uint32_t latch_ = 0;
    std::int32_t lockedWorkX_ = 0;
    std::int32_t lockedWorkY_ = 0;
    // The monitor was off: the switches are brought up to date at the next stable read.
    bool catchUpSwitches_ = false;
};

} // namespace vantor
