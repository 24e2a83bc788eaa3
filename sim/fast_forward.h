// Skipping the stretches of a run in which every worker only waits for the machine to move.
#pragma once

#include "machine/executor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantor {

struct MachineContext;

// What the workers act on and what they decided, as far as anyone can see it from outside: two
// equal snapshots mean that nothing happened in between. The clock's count and the positions,
// which change all the time, are left out.
struct MachineSnapshot {
    std::int32_t posX = 0, posY = 0;  // only taken from another thread than the executor's
    RunState state = RunState::StartOfRun;
    std::optional<std::size_t> step;
    std::size_t next = 0;
    bool autoRun = false, monitorOn = false, executorBusy = false, homing = false;
    bool drillGo = false, singleHole = false, interrupted = false, resumable = false, redraw = false;
    std::int32_t mode = 0;
    std::uint32_t holes = 0, parts = 0, inputs = 0, outputs = 0;
    std::int32_t statusX = 0, statusY = 0, jogX = 0, jogY = 0;
    std::int32_t originX = 0, originY = 0, shiftX = 0, shiftY = 0;
    bool operator==(const MachineSnapshot&) const = default;
    // The same but for what the workers only observed (inputs, axis statuses, positions): the
    // workers decided nothing new.
    bool SameDecisions(const MachineSnapshot& other) const;
};

MachineSnapshot TakeSnapshot(const MachineContext& machine, const CAutoThread& executor);
// From another thread than the executor's, whose own state it leaves out: the positions stand in
// for it (a long move changes nothing else).
MachineSnapshot TakeSnapshotFromOutside(const MachineContext& machine);

// Tells the schedule how far it may jump when nobody has anything to do but wait for a switch, a
// status bit or an input: the machine is then played on alone until the first such change, and
// the workers take it up from there. A stretch is quiet when the worker in charge (the executor
// in a run, else the status monitor) has made two passes since anything last changed, waits in
// a state that only a signal ends, and the monitor is not guarding a manual move.
//
// The executor also acts on the machining clock alone in a few places: the feed interrupt during
// the slow descent (DrillTimeMs, DrillPauseMs), the repositioning delay (also at a clamp step when
// the clamps have no feedback), and the safe stop after a pause (SafeStopMs). Each such decision
// comes a parameter's worth of milliseconds after the executor's previous action (the start of the slow descent or the last switch of the feed; the
// last step of the repositioning; the pause), so a jump never ends within a few milliseconds of
// such a moment, and the passes there run one by one as without jumping. A test plays samples
// both ways and compares the plate's trace and every word the outputs took.
class FastForward {
public:
    enum class Worker { Executor, Monitor, Other };

    FastForward(const MachineContext& machine, const CAutoThread& executor) : machine_(machine), executor_(executor) {}

    // After every pass: the pass's worker, when it began and ended, and the schedule's time.
    void AfterPass(Worker worker, std::int64_t startUs, std::int64_t endUs, std::int64_t nowUs);
    // The time up to which the machine may be played on alone, or nothing when someone may act.
    std::optional<std::int64_t> QuietUntil(std::int64_t nowUs) const;
    // The schedule jumped: the workers must look at the machine again before the next jump.
    void Jumped() { passesSinceJump_ = 0; }
    // When something last changed: the stretch of unchanged machine time since then is a stall.
    std::int64_t LastChangeUs() const { return lastChangeUs_; }

private:
    bool WaitsOnSignals() const;
    bool GuardingManualMove() const;
    bool PauseCalledFor() const;
    // The stretches around the moments the executor may act on the clock alone, from its recent
    // actions and its state; rebuilt at every change.
    void PlanTimedDecisions();
    // The start of the next such stretch after nowUs (at most untilUs); nothing when nowUs lies
    // inside one.
    std::optional<std::int64_t> NextTimedDecision(std::int64_t nowUs, std::int64_t untilUs) const;

    const MachineContext& machine_;
    const CAutoThread& executor_;
    MachineSnapshot last_;
    std::int64_t lastChangeUs_ = 0;
    int passesSinceChange_ = 0;
    int passesSinceJump_ = 0;
    std::optional<std::int64_t> lastActionUs_;  // the start of the executor's last pass that changed anything
    std::optional<std::int64_t> pauseSeenUs_;   // a pause input was seen during this run
    struct Window {
        std::int64_t fromUs;
        std::int64_t toUs;
    };
    std::vector<Window> windows_;  // sorted by start
};

} // namespace vantor
