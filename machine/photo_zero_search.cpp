// The photoelectric zero search: finds the plate's corner with the sensor and sets the work origin.
#include "machine/go_zero_thread.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"

#include <cmath>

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

std::int32_t ToPulses(std::int32_t pulsesPerRev, double mm, double lead)
{
    return static_cast<std::int32_t>(std::trunc(pulsesPerRev * mm / lead));
}

// The search runs from `maxTravel` before the machine point up to it; a negative travel runs
// from the machine point down by that much. Both ends are worked out in millimetres first.
SearchAxis SearchAxisOf(const MachineParams& p, int axis)
{
    const bool y = axis == kAxisY;
    const std::int32_t ppr = y ? p.YPulsesPerRev : p.XPulsesPerRev;
    const double lead = y ? p.YScrewLead : p.XScrewLead;
    const double machineMm = y ? p.ZeroMachineY : p.ZeroMachineX;
    const double travelMm = y ? p.ZeroSearchMaxY : p.ZeroSearchMaxX;
    const double startMm = travelMm >= 0 ? machineMm - travelMm : machineMm;
    const double endMm = travelMm >= 0 ? machineMm : machineMm + travelMm;
    return {ToPulses(ppr, startMm, lead),
            ToPulses(ppr, endMm, lead),
            y ? p.YHomeSpeed : p.XHomeSpeed,
            y ? p.YHomeAccel : p.XHomeAccel,
            ToPulses(ppr, y ? p.ZeroWorkY : p.ZeroWorkX, lead),
            ToPulses(ppr, y ? p.CalibDistY : p.CalibDistX, lead)};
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
        const std::int32_t machineY = ToPulses(p.YPulsesPerRev, p.ZeroMachineY, p.YScrewLead);
        card.LineMove(kAxisX, search.start, kAxisY, machineY, p.XHomeSpeed / 10, p.XHomeSpeed, p.XHomeAccel);
    } else {
        const std::int32_t machineX = ToPulses(p.XPulsesPerRev, p.ZeroMachineX, p.XScrewLead);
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
    (onX ? state.WorkOriginX : state.WorkOriginY).store(found - search.workAtEdge);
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
        moveTo(foundX + x.calibration, foundY);
        if (!co_await WaitForMove(true, true, PassSleep::OneMs, AbortStop::BothAxes)) {
            co_return false;
        }
        machine_.Timing.SleepMs(200);
        if (!SensorSeesPlate()) {
            co_return true;
        }
        moveTo(foundX, foundY + y.calibration);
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
