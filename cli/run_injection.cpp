// Faults injected into a run.
#include "cli/run_injection.h"

#include "machine/run_commands.h"
#include "sim/sim_rig.h"

#include <initializer_list>
#include <string_view>

namespace vantor::cli {
namespace {

// A run that stands this long with nothing moving waits for an input or sits in a dwell.
constexpr std::int64_t kStandingUs = 200'000;

bool Repositioning(RunState state)
{
    return state >= RunState::HoldDownPlate && state <= RunState::ReleasePlate;
}

} // namespace

FaultInjector::FaultInjector(const std::vector<Injection>& injections, SimRig& rig, bool executorVisible)
    : rig_(rig), executorVisible_(executorVisible)
{
    for (const Injection& injection : injections)
        armed_.push_back({injection});
}

void FaultInjector::Poll(std::int64_t nowUs)
{
    if (!rig_.machine.State.AutoRun.load()) {
        standingSinceUs_.reset();  // a run that has ended stands for no one
        return;
    }
    if (armed_.empty())
        return;
    const std::size_t holes = rig_.card.HolesInPlate();
    for (Armed& a : armed_) {
        if (a.fired || holes < a.injection.atHole || !InPhase(a.injection.phase, nowUs))
            continue;
        a.fired = true;
        a.firedAtHole = static_cast<std::uint32_t>(holes);
        firedInLeg_ = true;
        Fire(a.injection.kind);
        if (!rig_.machine.State.AutoRun.load())
            return;  // a command stopped the run: the others wait for the next leg
    }
}

bool FaultInjector::InPhase(RunPhase phase, std::int64_t nowUs)
{
    const SimulatedCard& card = rig_.card;
    const bool moving = card.Velocity(1) != 0 || card.Velocity(2) != 0;
    const bool lowering = card.OutputOn(OutputFunction::FastDown) || card.OutputOn(OutputFunction::SlowDown);
    const bool known = executorVisible_;
    const RunState state = known ? rig_.executor.State() : RunState::StartOfRun;
    switch (phase) {
    case RunPhase::Any:
        return true;
    case RunPhase::Descent:
        if (card.DrillAtBottom())
            return false;
        return known ? state == RunState::FastDescent || state == RunState::SlowDescent : lowering;
    case RunPhase::Bottom:
        return card.DrillAtBottom();
    case RunPhase::Rise:
        return card.DrillRising();
    case RunPhase::Move:
        return moving && (!known || state == RunState::WaitForMove);
    case RunPhase::Reposition:
        return known ? Repositioning(state) : card.OutputOn(OutputFunction::HoldDown);
    case RunPhase::Wait:
        return known ? InDwellOrInputWait() : Standing(nowUs);
    case RunPhase::Clamp:
        return card.ClampsTravelling();
    }
    return false;
}

// Virtual time: an input wait is a state; a dwell is a sleep inside the pass that fetched a
// plain step (a point, a clamp or prompt step) with a time in Param. That pass has already left
// the step for its move when the other workers live through the sleep, so the executor stands at
// the start of the move while its own timeline is ahead of theirs.
bool FaultInjector::InDwellOrInputWait() const
{
    const RunState state = rig_.executor.State();
    if (state == RunState::WaitInputOn || state == RunState::WaitInputOff)
        return true;
    const std::optional<std::size_t> step = rig_.executor.CurrentStep();
    if (state != RunState::StartMove || !step || *step >= rig_.program.steps.Size())
        return false;
    const CPunchPoint& point = rig_.program.steps[*step];
    for (const std::string_view special : {kKindReposition, kKindOutputOn, kKindOutputOff, kKindWaitInputOn,
                                           kKindWaitInputOff, kKindReturnToStart, kKindSetCoordinates}) {
        if (point.Kind == special)
            return false;
    }
    return point.Param > 0 && rig_.lockstep.NowUs() < rig_.ExecutorWakeUs();
}

// Real time: nothing has moved (axes, head, clamps) for a while.
bool FaultInjector::Standing(std::int64_t nowUs)
{
    if (!rig_.card.Still()) {
        standingSinceUs_.reset();
        return false;
    }
    if (!standingSinceUs_)
        standingSinceUs_ = nowUs;
    return nowUs - *standingSinceUs_ >= kStandingUs;
}

void FaultInjector::Fire(FaultKind kind)
{
    SimulatedCard& card = rig_.card;
    switch (kind) {
    case FaultKind::Pause: card.Press(InputFunction::PauseButton); break;
    case FaultKind::EmergencyStop: card.Press(InputFunction::EmergencyStop); break;
    case FaultKind::DriveAlarm: card.SetDriveAlarm(kAxisX, true); break;
    case FaultKind::Limit: card.StickAxisSwitch(kAxisX, Card::kPositiveLimit, true); break;
    case FaultKind::PauseCommand: PauseMachining(rig_.machine); break;
    case FaultKind::Stop: StopMachining(rig_.machine); break;
    }
}

void FaultInjector::Clear(FaultKind kind)
{
    SimulatedCard& card = rig_.card;
    switch (kind) {
    case FaultKind::Pause: card.Release(InputFunction::PauseButton); break;
    case FaultKind::EmergencyStop: card.Release(InputFunction::EmergencyStop); break;
    case FaultKind::DriveAlarm: card.SetDriveAlarm(kAxisX, false); break;
    case FaultKind::Limit: card.StickAxisSwitch(kAxisX, Card::kPositiveLimit, std::nullopt); break;
    case FaultKind::PauseCommand:
    case FaultKind::Stop: break;
    }
}

void FaultInjector::ClearFired()
{
    for (Armed& a : armed_) {
        if (a.fired && !a.cleared) {
            Clear(a.injection.kind);
            a.cleared = true;
        }
    }
}

std::vector<std::string> FaultInjector::FiredText() const
{
    std::vector<std::string> lines;
    for (const Armed& a : armed_) {
        std::string line = std::string(FaultKindName(a.injection.kind)) + "@" + std::to_string(a.injection.atHole);
        if (a.injection.phase != RunPhase::Any)
            line += ":" + std::string(RunPhaseName(a.injection.phase));
        line += a.fired ? " fired with " + std::to_string(a.firedAtHole) + " holes in the plate" : " never fired";
        lines.push_back(line);
    }
    return lines;
}

} // namespace vantor::cli
