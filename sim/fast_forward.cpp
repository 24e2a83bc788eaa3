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
constexpr std::int64_t kBeforeDecisionUs = 2'000;
constexpr std::int64_t kAfterDecisionUs = 3'000;

} // namespace

MachineSnapshot TakeSnapshot(const MachineContext& machine, const CAutoThread& executor)
{
    const MachineState& s = machine.State;
    MachineSnapshot snap;
    snap.state = executor.State();
    snap.step = executor.CurrentStep();
    snap.next = executor.ListPosition();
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

void FastForward::AfterPass(Worker worker, std::int64_t startUs, std::int64_t endUs, std::int64_t nowUs)
{
    const MachineSnapshot snap = TakeSnapshot(machine_, executor_);
    if (!snap.autoRun)
        pauseSeenUs_.reset();
    else if (!pauseSeenUs_ && PauseCalledFor())
        pauseSeenUs_ = nowUs;
    if (!(snap == last_)) {
        last_ = snap;
        NoteChange(nowUs);
        return;
    }
    if (endUs - startUs >= kLongPassUs) {
        NoteChange(endUs);
        return;
    }
    const Worker inCharge = snap.autoRun ? Worker::Executor : snap.monitorOn ? Worker::Monitor : Worker::Other;
    if (worker == inCharge && inCharge != Worker::Other) {
        ++passesSinceChange_;
        ++passesSinceJump_;
    }
}

void FastForward::NoteChange(std::int64_t atUs)
{
    lastChangeUs_ = std::max(lastChangeUs_, atUs);
    passesSinceChange_ = 0;
    if (!last_.autoRun) {
        actionsUs_.clear();
        return;
    }
    actionsUs_.push_back(atUs);
    // Older actions can no longer time a decision.
    const MachineParams& p = machine_.Params;
    const std::int64_t horizonUs =
        1000LL * std::max({p.DrillTimeMs + p.DrillPauseMs, machine_.Advanced.RepositionDelayMs,
                           machine_.Advanced.SafeStopMs}) + kAfterDecisionUs;
    while (!actionsUs_.empty() && actionsUs_.front() < atUs - horizonUs)
        actionsUs_.pop_front();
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

std::optional<std::int64_t> FastForward::NextTimedDecision(std::int64_t nowUs, std::int64_t untilUs) const
{
    const MachineParams& p = machine_.Params;
    std::int64_t until = untilUs;
    bool inWindow = false;
    auto around = [&](std::int64_t decisionUs) {
        if (nowUs >= decisionUs - kBeforeDecisionUs && nowUs < decisionUs + kAfterDecisionUs)
            inWindow = true;
        else if (decisionUs - kBeforeDecisionUs > nowUs)
            until = std::min(until, decisionUs - kBeforeDecisionUs);
    };
    std::vector<std::int32_t> delaysMs;
    const bool repositioning = last_.state >= RunState::HoldDownPlate && last_.state <= RunState::ReleasePlate;
    if (last_.state == RunState::SlowDescent)
        delaysMs = {p.DrillTimeMs, p.DrillPauseMs, p.DrillTimeMs + p.DrillPauseMs};
    else if (repositioning)
        delaysMs = {machine_.Advanced.RepositionDelayMs};
    for (const std::int64_t actionUs : actionsUs_)
        for (const std::int32_t delayMs : delaysMs)
            around(actionUs + 1000LL * delayMs);
    if (pauseSeenUs_)
        around(*pauseSeenUs_ + 1000LL * machine_.Advanced.SafeStopMs);
    if (inWindow)
        return std::nullopt;
    return until;
}

} // namespace vantor
