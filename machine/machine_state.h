// The run-time state the machine-control threads and the operator interface share.
#pragma once

#include "machine/drilled_queue.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vantor {

// Every field is one lock-free atomic word that any thread reads and writes whole; ordering
// between threads rests on the run flags and the busy-flag handshakes, not on these words.
// Positions are pulses of their axis. The only compound change, the output word with its card
// write, goes through OutputLock (see SetOutputBits).
struct MachineState {
    // Mode and thread control.
    std::atomic<std::int32_t> Mode{0};  // 0 idle, 3 run or preview, 98+ the input box's purpose
    std::atomic<bool> AutoRun{false};
    // Counts the runs started. Every start takes a new number before it sets AutoRun, so the
    // executor tells a new run from the one it was executing even when it never saw AutoRun fall.
    std::atomic<std::uint32_t> RunNumber{0};
    std::atomic<bool> MonitorOn{false};
    std::atomic<bool> HomingRunning{false};
    std::atomic<bool> PhotoZeroRequest{false};
    std::atomic<bool> PreviewRunning{false};
    std::atomic<bool> AutoSwitch{true};
    std::atomic<bool> ManualSwitch{true};

    // Run state.
    std::atomic<bool> DrillGo{false};
    std::atomic<bool> SingleHole{false};
    std::atomic<bool> DryRun{false};
    std::atomic<bool> Interrupted{false};
    std::atomic<bool> ResumeAvailable{false};
    std::atomic<std::uint32_t> BreakpointHoles{0};
    std::atomic<std::int32_t> CurrentLine{0};
    std::atomic<std::uint32_t> HolesDrilled{0};
    std::atomic<std::uint32_t> TotalHoles{0};
    std::atomic<std::uint32_t> PartsDone{0};
    std::atomic<std::uint32_t> PartsTarget{0};
    std::atomic<bool> PartLimitOn{false};
    std::atomic<std::uint32_t> TotalTimeMs{0};  // accumulated machining time, kept with the counters
    std::atomic<std::int32_t> RepositionShiftX{0};
    std::atomic<std::int32_t> RepositionShiftY{0};
    std::atomic<bool> Repositioned{false};
    std::atomic<std::int32_t> G25PosX{0};
    std::atomic<std::int32_t> G25PosY{0};
    std::atomic<std::int32_t> G25OriginX{0};
    std::atomic<std::int32_t> G25OriginY{0};

    // Machining clock.
    std::atomic<bool> TimerRun{false};
    std::atomic<std::int64_t> RunStartTicks{0};
    std::atomic<std::int64_t> CounterFrequency{0};
    std::atomic<std::int32_t> ElapsedMs{0};
    std::atomic<std::int32_t> ElapsedBaseMs{0};

    // Positions.
    std::atomic<std::int32_t> MachinePosX{0};
    std::atomic<std::int32_t> MachinePosY{0};
    std::atomic<std::int32_t> WorkOriginX{0};  // work coordinate = machine position - origin
    std::atomic<std::int32_t> WorkOriginY{0};
    std::atomic<bool> HomedX{false};
    std::atomic<bool> HomedY{false};
    std::atomic<bool> PositionLocked{false};

    // Manual moves.
    std::atomic<std::int32_t> JogDirX{0};  // -1, 0 or +1
    std::atomic<std::int32_t> JogDirY{0};
    std::atomic<bool> SlowedX{false};
    std::atomic<bool> SlowedY{false};
    std::atomic<std::int32_t> SpeedOverride{10};  // tenths, 1 to 16
    std::atomic<double> SlowFactor{1.0};          // divisor of the manual speed, 1 or 20
    std::atomic<std::int32_t> ManualPanelMode{0};
    std::atomic<std::int32_t> KeyRequest{0};
    std::atomic<std::int32_t> SelectedAxis{0};  // 0 none, 1 X, 2 Y
    std::atomic<bool> Jogging{false};
    std::atomic<std::int32_t> PanelJogAxis{0};  // the axis a panel move button set going, 0 none

    // Images.
    std::atomic<std::uint32_t> InputImage{0};   // last stable input word
    std::atomic<std::uint32_t> OutputImage{0};  // last word written; change it only under OutputLock
    std::atomic<std::int32_t> AxisStatusX{0};   // last stable status words
    std::atomic<std::int32_t> AxisStatusY{0};
    std::atomic<std::int32_t> CardInitWord{0};  // filled by the card's Init

    // Shared with the program view.
    DrilledQueue Drilled;
    std::atomic<bool> RedrawRequest{true};  // the view's first tick draws everything

    // Busy flags of the worker passes.
    std::atomic<bool> MonitorBusy{false};
    std::atomic<bool> ExecutorBusy{false};

    // Guards the read-modify-write of OutputImage together with the card write that follows.
    std::mutex OutputLock;
};

static_assert(std::atomic<std::int32_t>::is_always_lock_free);
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
static_assert(std::atomic<double>::is_always_lock_free);

} // namespace vantor
