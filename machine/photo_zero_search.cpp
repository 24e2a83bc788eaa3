// The photoelectric zero search: finds the plate's corner with the sensor and sets the work origin.
#include "machine/go_zero_thread.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"

namespace vantor {

namespace {

// The values of one axis's search, in the axis's own units (pulses, pulses/s, pulses/s²).
struct SearchAxis {
    std::int32_t start;  // outside the plate
    std::int32_t end;    // the machine point inside the plate
    double speed;
    double accel;
    std::int32_t workAtEdge;  // the work coordinate the found edge gets
    std::int32_t calibration;
};

// The search runs from `maxTravel` before the machine point up to it; a negative travel runs
// from the machine point down by that much. Both ends are worked out in millimetres first.
SearchAxis SearchAxisOf(const MachineParams& p, int axis)
{
    const AxisParams a = p.Axis(axis);
    const double startMm = a.ZeroSearchMax >= 0 ? a.ZeroMachine - a.ZeroSearchMax : a.ZeroMachine;
    const double endMm = a.ZeroSearchMax >= 0 ? a.ZeroMachine : a.ZeroMachine + a.ZeroSearchMax;
    return {a.MmToPulses(startMm), a.MmToPulses(endMm), a.HomeSpeed, a.HomeAccel, a.MmToPulses(a.ZeroWork),
            a.MmToPulses(a.CalibDist)};
}

// Found positions and distances are pulse counts of their own; their sum or difference saturates
// rather than wrap round to the far end of the travel.
std::int32_t Offset(std::int32_t position, double distance)
{
    return SaturatedPulses(static_cast<double>(position) + distance);
}

} // namespace

bool CGoZeroThread::SensorSeesPlate()
{
    const auto levels = static_cast<std::uint32_t>(machine_.Advanced.InputLevelMask);
    const std::uint32_t inputs = machine_.MotionCard.GetInput(levels);
    machine_.State.InputImage.store(inputs);
    return InputActive(machine_.Params, InputFunction::PreciseZero, inputs);
}

PassSequence CGoZeroThread::SearchPhotoZero()
{
    MachineState& state = machine_.State;
    SetOutputBits(machine_, OutputFunctionMask(machine_.Params, OutputFunction::ClampClose));
    machine_.Timing.SleepMs(100);
    state.PhotoZeroRequest.store(false);

    std::int32_t foundX = 0;
    std::int32_t foundY = 0;
    if (!co_await ApproachAndFind(kAxisX, foundX)) {
        co_return false;
    }
    if (!co_await ApproachAndFind(kAxisY, foundY)) {
        co_return false;
    }
    if (!co_await CheckCalibration(foundX, foundY)) {
        co_return false;
    }
    machine_.Timing.SleepMs(30);
    RefreshPositions();
    state.PhotoZeroRequest.store(false);
    co_return true;
}

// Both approaches are one line move at the X homing values: X's keeps Y at its machine point,
// Y's keeps X there, so the Y edge is searched inside the plate's X range.
PassSequence CGoZeroThread::ApproachAndFind(int axis, std::int32_t& found)
{
    const MachineParams& p = machine_.Params;
    const SearchAxis search = SearchAxisOf(p, axis);
    Card& card = machine_.MotionCard;
    const bool onX = axis == kAxisX;
    if (onX) {
        const std::int32_t machineY = p.Axis(kAxisY).MmToPulses(p.ZeroMachineY);
        card.LineMove(kAxisX, search.start, kAxisY, machineY, p.XHomeSpeed / 10, p.XHomeSpeed, p.XHomeAccel);
    } else {
        const std::int32_t machineX = p.Axis(kAxisX).MmToPulses(p.ZeroMachineX);
        card.LineMove(kAxisX, machineX, kAxisY, search.start, p.XHomeSpeed / 10, p.XHomeSpeed, p.XHomeAccel);
    }
    const PassSleep approachSleep = onX ? PassSleep::OneMsWithCardInfo : PassSleep::None;
    if (!co_await WaitForMove(true, true, approachSleep, AbortStop::BothAxes)) {
        co_return false;
    }
    if (!onX) {
        machine_.Timing.SleepMs(10);
    }

    if (!co_await SearchEdge(axis)) {
        co_return false;
    }
    card.DecelStop(axis);
    if (!co_await WaitForMove(onX, !onX, PassSleep::OneMs, AbortStop::BothAxes)) {
        co_return false;
    }
    MachineState& state = machine_.State;
    found = onX ? state.MachinePosX.load() : state.MachinePosY.load();
    (onX ? state.WorkOriginX : state.WorkOriginY).store(Offset(found, -static_cast<double>(search.workAtEdge)));
    machine_.Timing.SleepMs(30);
    co_return true;
}

// Runs towards the machine point at a fifth of the homing speed until the sensor sees the plate;
// a run that ends without it goes back to the start and tries again, for as long as it takes.
// True once the sensor has seen the plate; false when aborted.
PassSequence CGoZeroThread::SearchEdge(int axis)
{
    const SearchAxis search = SearchAxisOf(machine_.Params, axis);
    const AbortStop stop = axis == kAxisX ? AbortStop::XOnly : AbortStop::BothAxes;
    Card& card = machine_.MotionCard;
    for (;;) {
        card.TMove(axis, search.speed / 5, search.accel, search.end);
        for (;;) {
            const Poll poll = PollInputs();
            if (poll.aborted) {
                StopAfterAbort(stop);
                co_return false;
            }
            RefreshPositions();
            if (InputActive(machine_.Params, InputFunction::PreciseZero, poll.inputs)) {
                co_return true;
            }
            if ((card.GetAxisStatus(axis) & Card::kMoving) == 0) {
                break;
            }
            co_yield EndOfPass{};
        }
        card.TMove(axis, search.speed, search.accel, search.start);
        if (!co_await WaitForMove(axis == kAxisX, axis == kAxisY, PassSleep::OneMs, stop)) {
            co_return false;
        }
        co_yield EndOfPass{};
    }
}

// With the check on, the sensor must still see the plate a calibration distance inside each
// edge; a failed check leaves the table where it looked, with the work origin already set.
PassSequence CGoZeroThread::CheckCalibration(std::int32_t foundX, std::int32_t foundY)
{
    const MachineParams& p = machine_.Params;
    const SearchAxis x = SearchAxisOf(p, kAxisX);
    const SearchAxis y = SearchAxisOf(p, kAxisY);
    Card& card = machine_.MotionCard;
    auto moveTo = [&](std::int32_t targetX, std::int32_t targetY) {
        card.TMove(kAxisY, y.speed, y.accel, targetY);
        card.TMove(kAxisX, x.speed, x.accel, targetX);
    };
    if (p.PhotoZeroOn != 0) {
        moveTo(Offset(foundX, x.calibration), foundY);
        if (!co_await WaitForMove(true, true, PassSleep::OneMs, AbortStop::BothAxes)) {
            co_return false;
        }
        machine_.Timing.SleepMs(200);
        if (!SensorSeesPlate()) {
            co_return true;
        }
        moveTo(foundX, Offset(foundY, y.calibration));
        if (!co_await WaitForMove(true, true, PassSleep::OneMs, AbortStop::BothAxes)) {
            co_return false;
        }
        machine_.Timing.SleepMs(200);
        if (!SensorSeesPlate()) {
            co_return true;
        }
    }
    card.TMove(kAxisX, x.speed, x.accel, foundX);
    card.TMove(kAxisY, y.speed, y.accel, foundY);
    co_return co_await WaitForMove(true, true, PassSleep::OneMs, AbortStop::BothAxes);
}

} // namespace vantor
