// The homing worker's life: start, polling and waiting, aborts, and the end steps.
#include "machine/go_zero_thread.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"

#include <span>

namespace vantor {

namespace {

// Axis 3 has no motor on this machine, but the homing abort has always stopped it as well;
// a card with a third axis expects it.
constexpr int kAxisZ = 3;

constexpr InputFunction kHomingAbortInputs[] = {InputFunction::PauseButton,
                                                InputFunction::EmergencyStop};
constexpr InputFunction kZeroSearchAbortInputs[] = {
    InputFunction::PauseButton, InputFunction::EmergencyStop, InputFunction::LimitXPlus,
    InputFunction::LimitXMinus, InputFunction::LimitYPlus,    InputFunction::LimitYMinus};

} // namespace

// HomingRunning is set here, on the requester's thread, rather than in the first pass: a stop
// that arrives before the worker has run at all must still end the request.
CGoZeroThread::CGoZeroThread(MachineContext& machine) : machine_(machine)
{
    machine_.State.HomingRunning.store(true);
    sequence_ = Run();
}

PassSequence CGoZeroThread::Run()
{
    photoZero_ = machine_.State.PhotoZeroRequest.load();
    if (photoZero_) {
        co_await SearchPhotoZero();
    } else {
        co_await Home();
    }
    EndSteps();
    co_return true;
}

void CGoZeroThread::EndSteps()
{
    MachineState& state = machine_.State;
    state.PhotoZeroRequest.store(false);
    state.Mode.store(0);
    state.MonitorOn.store(true);
    state.HomingRunning.store(false);
}

CGoZeroThread::Poll CGoZeroThread::PollInputs()
{
    const auto levels = static_cast<std::uint32_t>(machine_.Advanced.InputLevelMask);
    Poll poll;
    poll.inputs = machine_.MotionCard.GetInput(levels);
    machine_.State.InputImage.store(poll.inputs);
    if (!machine_.State.HomingRunning.load()) {
        poll.aborted = true;
        return poll;
    }
    const std::span<const InputFunction> abortInputs =
        photoZero_ ? std::span<const InputFunction>(kZeroSearchAbortInputs)
                   : std::span<const InputFunction>(kHomingAbortInputs);
    for (InputFunction function : abortInputs) {
        if (InputActive(machine_.Params, function, poll.inputs)) {
            poll.aborted = true;
        }
    }
    return poll;
}

void CGoZeroThread::StopAfterAbort(AbortStop stop)
{
    Card& card = machine_.MotionCard;
    card.DecelStop(kAxisX);
    if (stop == AbortStop::XOnly) {
        return;
    }
    card.DecelStop(kAxisY);
    if (stop == AbortStop::HomingAxes) {
        card.DecelStop(kAxisZ);
    }
}

void CGoZeroThread::RefreshPositions()
{
    machine_.State.MachinePosX.store(machine_.MotionCard.GetPos(kAxisX));
    machine_.State.MachinePosY.store(machine_.MotionCard.GetPos(kAxisY));
}

bool CGoZeroThread::AnyMoving(bool x, bool y)
{
    Card& card = machine_.MotionCard;
    return (x && (card.GetAxisStatus(kAxisX) & Card::kMoving) != 0) ||
           (y && (card.GetAxisStatus(kAxisY) & Card::kMoving) != 0);
}

// A real card moves on its own while a loop spins; in virtual time a loop that does not sleep
// leaves the clock to whoever drives the passes.
void CGoZeroThread::SleepAfterPass(PassSleep sleep)
{
    if (sleep == PassSleep::OneMs ||
        (sleep == PassSleep::OneMsWithCardInfo && machine_.State.CardInitWord.load() != 0)) {
        machine_.Timing.SleepMs(1);
    }
}

PassSequence CGoZeroThread::WaitForMove(bool x, bool y, PassSleep sleep, AbortStop stop)
{
    for (;;) {
        if (PollInputs().aborted) {
            StopAfterAbort(stop);
            co_return false;
        }
        RefreshPositions();
        if (!AnyMoving(x, y)) {
            co_return true;
        }
        SleepAfterPass(sleep);
        co_yield EndOfPass{};
    }
}

} // namespace vantor
