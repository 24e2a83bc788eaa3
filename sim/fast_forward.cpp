// Skipping quiet stretches of a run.
#include "sim/fast_forward.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace vantor {
namespace {

constexpr std::int64_t kLongestJumpUs = 1'000'000;
// A pass that sleeps this long (a dwell, a drill stop) is an action in itself.
constexpr std::int64_t kLongPassUs = 20'000;
// Around a timed decision, passes run one by one from this long before to this long after.
constexpr std::int64_t kBeforeDecisionUs = 1'500;
constexpr std::int64_t kAfterDecisionUs = 2'500;

} // namespace

MachineSnapshot TakeSnapshot(const MachineContext& machine, const CAutoThread& executor)
{
    MachineSnapshot snap = TakeSnapshotFromOutside(machine);
    snap.posX = 0;
    snap.posY = 0;
    snap.state = executor.State();
    snap.step = executor.CurrentStep();
    snap.next = executor.ListPosition();
    return snap;
}

MachineSnapshot TakeSnapshotFromOutside(const MachineContext& machine)
{
    const MachineState& s = machine.State;
    MachineSnapshot snap;
    snap.posX = s.MachinePosX.load();
    snap.posY = s.MachinePosY.load();
    snap.autoRun = s.AutoRun.load();
    snap.monitorOn = s.MonitorOn.load();
    snap.executorBusy = s.ExecutorBusy.load();
    snap.homing = s.HomingRunning.load();
    snap.drillGo = s.DrillGo.load();
    snap.singleHole = s.SingleHole.load();
    snap.interrupted = s.Interrupted.load();
    snap.resumable = s.ResumeAvailable.load();
    snap.redraw = s.RedrawRequest.load();
    snap.mode = s.Mode.load();
    snap.holes = s.HolesDrilled.load();
    snap.parts = s.PartsDone.load();
    snap.inputs = s.InputImage.load();
    snap.outputs = s.OutputImage.load();
    snap.statusX = s.AxisStatusX.load();
    snap.statusY = s.AxisStatusY.load();
    snap.jogX = s.JogDirX.load();
    snap.jogY = s.JogDirY.load();
    snap.originX = s.WorkOriginX.load();
    snap.originY = s.WorkOriginY.load();
    snap.shiftX = s.RepositionShiftX.load();
    snap.shiftY = s.RepositionShiftY.load();
    return snap;
}

bool MachineSnapshot::SameDecisions(const MachineSnapshot& other) const
{
    MachineSnapshot observedAlike = other;
    observedAlike.inputs = inputs;
    observedAlike.statusX = statusX;
    observedAlike.statusY = statusY;
    observedAlike.posX = posX;
    observedAlike.posY = posY;
    return observedAlike == *this;
}

void FastForward::AfterPass(Worker worker, std::int64_t startUs, std::int64_t endUs, std::int64_t nowUs)
{
    const MachineSnapshot snap = TakeSnapshot(machine_, executor_);
    if (!snap.autoRun)
        pauseSeenUs_.reset();
    else if (!pauseSeenUs_ && PauseCalledFor())
        pauseSeenUs_ = nowUs;
    const bool changed = !(snap == last_);
    const bool longPass = endUs - startUs >= kLongPassUs;
    if (changed || longPass) {
        // An action of the executor's own (not what it only saw) restarts its timed decisions;
        // it read the machining clock when its pass began.
        if (worker == Worker::Executor && (longPass || !snap.SameDecisions(last_)))
            lastActionUs_ = longPass ? endUs : startUs;
        last_ = snap;
        lastChangeUs_ = std::max(lastChangeUs_, longPass ? endUs : nowUs);
        passesSinceChange_ = 0;
        PlanTimedDecisions();
        return;
    }
    if (!windows_.empty() && windows_.front().toUs <= nowUs)
        windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.toUs <= nowUs; }),
                       windows_.end());
    const Worker inCharge = snap.autoRun ? Worker::Executor : snap.monitorOn ? Worker::Monitor : Worker::Other;
    if (worker == inCharge && inCharge != Worker::Other) {
        ++passesSinceChange_;
        ++passesSinceJump_;
    }
}

std::optional<std::int64_t> FastForward::QuietUntil(std::int64_t nowUs) const
{
    if (passesSinceChange_ < 2 || passesSinceJump_ < 1)
        return std::nullopt;
    if (GuardingManualMove())
        return std::nullopt;
    if (last_.autoRun && !WaitsOnSignals())
        return std::nullopt;
    if (!last_.autoRun && !last_.monitorOn)
        return std::nullopt;
    return NextTimedDecision(nowUs, nowUs + kLongestJumpUs);
}

// States that end only on an input, a switch or an axis status (beside the timed decisions).
bool FastForward::WaitsOnSignals() const
{
    switch (last_.state) {
    case RunState::AtPoint:
    case RunState::HoleFinishing:
    case RunState::WaitForMove:
    case RunState::HoldDownPlate:
    case RunState::OpenClamps:
    case RunState::MoveClamps:
    case RunState::WaitClampMove:
    case RunState::CloseClamps:
    case RunState::ReleasePlate:
    case RunState::WaitInputOn:
    case RunState::WaitInputOff:
    case RunState::FinalRaise:
    case RunState::FastDescent:
    case RunState::SlowDescent:
        return true;
    default:
        return false;
    }
}

// The monitor stops and slows manual moves by position, which changes without any signal.
bool FastForward::GuardingManualMove() const
{
    if (!last_.monitorOn)
        return false;
    const auto moving = static_cast<std::int32_t>(Card::kMoving);
    return ((last_.statusX | last_.statusY) & moving) != 0 || last_.jogX != 0 || last_.jogY != 0;
}

// The executor's own reasons to pause a run, read from the inputs it last stored.
bool FastForward::PauseCalledFor() const
{
    const MachineParams& p = machine_.Params;
    const std::uint32_t word = machine_.State.InputImage.load();
    const bool selectorWired = p.InputMask[static_cast<std::size_t>(InputFunction::AutoSwitchInput)] != 0;
    for (const InputFunction f : {InputFunction::PauseButton, InputFunction::EmergencyStop, InputFunction::Material1,
                                  InputFunction::Material2, InputFunction::PositionLock}) {
        if (InputActive(p, f, word))
            return true;
    }
    return selectorWired && !InputActive(p, InputFunction::AutoSwitchInput, word);
}

// Each of these decisions is timed from the executor's previous action in the same state (the
// feed interrupt from the start of the slow descent or its last switch of the feed, the
// repositioning delay from the last step of the sequence), the safe stop from the pause.
void FastForward::PlanTimedDecisions()
{
    const MachineParams& p = machine_.Params;
    std::vector<std::int32_t> delaysMs;
    const bool repositioning = last_.state >= RunState::HoldDownPlate && last_.state <= RunState::ReleasePlate;
    // A clamp step on a machine without clamp feedback waits the same delay at its point.
    const bool clampDelay = last_.state == RunState::AtPoint && machine_.Advanced.SkipClampReleaseCheck != 0;
    if (last_.state == RunState::SlowDescent)
        delaysMs = {p.DrillTimeMs, p.DrillPauseMs};
    else if (repositioning || clampDelay)
        delaysMs = {machine_.Advanced.RepositionDelayMs};
    windows_.clear();
    auto around = [&](std::int64_t decisionUs) {
        windows_.push_back({decisionUs - kBeforeDecisionUs, decisionUs + kAfterDecisionUs});
    };
    if (last_.autoRun && lastActionUs_)
        for (const std::int32_t delayMs : delaysMs)
            around(*lastActionUs_ + 1000LL * delayMs);
    if (pauseSeenUs_)
        around(*pauseSeenUs_ + 1000LL * machine_.Advanced.SafeStopMs);
    std::sort(windows_.begin(), windows_.end(), [](const Window& a, const Window& b) { return a.fromUs < b.fromUs; });
}

std::optional<std::int64_t> FastForward::NextTimedDecision(std::int64_t nowUs, std::int64_t untilUs) const
{
    for (const Window& window : windows_) {
        if (window.fromUs > nowUs)
            return std::min(untilUs, window.fromUs);
        if (nowUs < window.toUs)
            return std::nullopt;
    }
    return untilUs;
}

} // namespace vantor
