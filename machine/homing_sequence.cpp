// Homing: each axis to its origin switch, a set distance off it, and that point made machine 0.
#include "machine/go_zero_thread.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"

#include <array>

namespace vantor {

namespace {

// Sends each enabled axis to its origin, moves it HomeDistance from there and makes the resting
// point position 0. Home either runs both axes in one polling loop or homes X and then Y through
// HomeAxis. The sequences are coroutines that yield after a polling pass, so the worker's Pass
// drives them step by step. An abort stops the axes and returns false through every co_await, so
// the position of an unfinished axis is not zeroed and its homed flag is not set.
struct HomeMotion {
    double speed;
    double accel;
};

HomeMotion HomeMotionOf(const MachineParams& params, int axis)
{
    if (axis == kAxisY) {
        return {params.YHomeSpeed, params.YHomeAccel};
    }
    return {params.XHomeSpeed, params.XHomeAccel};
}

InputFunction OriginInputOf(int axis)
{
    return axis == kAxisY ? InputFunction::OriginY : InputFunction::OriginX;
}

} // namespace

std::int32_t CGoZeroThread::HomeDistancePulses(int axis) const
{
    const AxisParams a = machine_.Params.Axis(axis);
    return a.MmToPulses(a.HomeDistance);
}

// An origin switch on a general input is seen by the program, which stops the axis itself;
// without one the card stops at its own origin switch and latches the position there.
bool CGoZeroThread::OriginWired(int axis) const
{
    return machine_.Params.InputMask[static_cast<std::size_t>(OriginInputOf(axis))] != 0;
}

bool CGoZeroThread::OriginSeen(int axis, std::uint32_t status, std::uint32_t inputs) const
{
    return (status & Card::kOrigin) != 0 || InputActive(machine_.Params, OriginInputOf(axis), inputs);
}

PassSequence CGoZeroThread::Home()
{
    const MachineParams& p = machine_.Params;
    const bool together = p.XHomeEnabled != 0 && p.YHomeEnabled != 0 && machine_.Advanced.HomeXYTogether != 0;
    // With neither axis enabled this stays true, and Home only refreshes the positions and
    // succeeds.
    bool finished = true;
    if (together) {
        finished = co_await HomeTogether();
    } else {
        if (p.XHomeEnabled != 0) {
            finished = co_await HomeAxis(kAxisX);
        }
        // An abort during X must not set Y moving, so Y starts only after X has succeeded or was
        // not enabled.
        if (finished && p.YHomeEnabled != 0) {
            finished = co_await HomeAxis(kAxisY);
        }
    }
    if (!finished) {
        co_return false;
    }
    machine_.Timing.SleepMs(10);
    RefreshPositions();
    co_return true;
}

PassSequence CGoZeroThread::HomeTogether()
{
    Card& card = machine_.MotionCard;
    constexpr std::array<int, 2> axes{kAxisX, kAxisY};
    for (int axis : axes) {
        const HomeMotion motion = HomeMotionOf(machine_.Params, axis);
        card.HMove(axis, motion.speed, motion.accel);
    }
    std::array<bool, 2> done{};
    while (!(done[0] && done[1])) {
        for (std::size_t i = 0; i < axes.size(); ++i) {
            const int axis = axes[i];
            const std::int32_t position = card.GetPos(axis);
            (axis == kAxisX ? machine_.State.MachinePosX : machine_.State.MachinePosY).store(position);
            const std::uint32_t status = card.GetAxisStatus(axis);
            const Poll poll = PollInputs();
            if (axis == kAxisX && poll.aborted) {
                StopAfterAbort(AbortStop::HomingAxes);
                co_return false;
            }
            // An axis at rest that is not yet done has ended its origin move, whether the card or
            // the DecelStop below stopped it. Its second move starts here without waiting for the
            // other axis.
            if ((status & Card::kMoving) == 0 && !done[i]) {
                done[i] = true;
                const std::int32_t home = OriginWired(axis) ? position : card.GetHPos(axis);
                const HomeMotion motion = HomeMotionOf(machine_.Params, axis);
                // The target is counted from the origin: an origin at -1200 with a distance of 500
                // pulses gives -700, and that point becomes 0 after the wait below.
                card.TMove(axis, motion.speed, motion.accel, home + HomeDistancePulses(axis));
            }
            // The origin switch may still be active when the second move has just been started
            // above; testing done[i] keeps this stop from cancelling that move.
            if (OriginSeen(axis, status, poll.inputs) && !done[i]) {
                card.DecelStop(axis);
            }
        }
        if (done[0] && done[1]) {
            break;
        }
        SleepAfterPass(PassSleep::OneMsWithCardInfo);
        co_yield EndOfPass{};
    }
    // Done only means that the second moves were started. Both axes must stand still before
    // SetPos, or 0 would land somewhere along the way.
    if (!co_await WaitForMove(true, true, PassSleep::OneMs, AbortStop::HomingAxes)) {
        co_return false;
    }
    machine_.Timing.SleepMs(10);
    card.SetPos(kAxisX, 0);
    card.SetPos(kAxisY, 0);
    machine_.State.HomedX.store(true);
    machine_.State.HomedY.store(true);
    machine_.Timing.SleepMs(10);
    co_return true;
}

PassSequence CGoZeroThread::HomeAxis(int axis)
{
    Card& card = machine_.MotionCard;
    const HomeMotion motion = HomeMotionOf(machine_.Params, axis);
    card.HMove(axis, motion.speed, motion.accel);
    for (;;) {
        const Poll poll = PollInputs();
        if (poll.aborted) {
            StopAfterAbort(AbortStop::HomingAxes);
            co_return false;
        }
        if (OriginSeen(axis, card.GetAxisStatus(axis), poll.inputs)) {
            break;
        }
        SleepAfterPass(PassSleep::OneMsWithCardInfo);
        co_yield EndOfPass{};
    }
    std::int32_t home = 0;
    if (OriginWired(axis)) {
        card.DecelStop(axis);
        if (!co_await WaitForMove(axis == kAxisX, axis == kAxisY, PassSleep::OneMs, AbortStop::HomingAxes)) {
            co_return false;
        }
        // WaitForMove stores the positions in each pass before it tests for motion, so this is the
        // value read in its last pass, after the stop was ordered.
        home = axis == kAxisX ? machine_.State.MachinePosX.load() : machine_.State.MachinePosY.load();
    } else {
        home = card.GetHPos(axis);
    }
    card.TMove(axis, motion.speed, motion.accel, home + HomeDistancePulses(axis));
    if (!co_await WaitForMove(axis == kAxisX, axis == kAxisY, PassSleep::OneMs, AbortStop::HomingAxes)) {
        co_return false;
    }
    machine_.Timing.SleepMs(10);
    card.SetPos(axis, 0);
    if (axis == kAxisX) {
        // SetPos changes the card's count only; the stored position would keep the old value until
        // it is read again.
        machine_.State.MachinePosX.store(card.GetPos(kAxisX));
        machine_.State.HomedX.store(true);
        machine_.Timing.SleepMs(10);
    } else {
        machine_.State.MachinePosY.store(card.GetPos(kAxisY));
        machine_.State.HomedY.store(true);
    }
    co_return true;
}

} // namespace vantor
