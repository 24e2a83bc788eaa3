// One simulated axis.
#include "sim/sim_axis.h"

#include "machine/card.h"

#include <cmath>

namespace vantor {

// Runs one axis in physical pulses on a motion profile and shows the program a counter, which is
// that position plus an offset. The card's own moves only set up the profile; Step plays it and
// then checks the origin and the limits. A line move instead asks LimitStopOnWayTo, places the
// axis with Follow and hands it back with EndFollow, since Step does nothing while the axis
// follows.
SimAxis::SimAxis(const SimAxisGeometry& geometry) : geometry_(geometry)
{
    profile_.SetPosition(geometry.startPosition);
}

void SimAxis::StartOwnMove()
{
    following_ = false;
    homing_ = false;
}

void SimAxis::TMove(double speed, double acceleration, std::int32_t target)
{
    if (AlarmStops()) {
        return;
    }
    StartOwnMove();
    // The target is a counter value but the profile runs in physical pulses: with an offset of
    // 100, target 1000 is physical 900.
    profile_.StartTarget(target - offset_, speed, acceleration);
}

void SimAxis::VMove(double speed, double acceleration, int direction)
{
    if (AlarmStops()) {
        return;
    }
    StartOwnMove();
    profile_.StartVelocity(direction < 0 ? -std::abs(speed) : std::abs(speed), acceleration);
}

void SimAxis::HMove(double speed, double acceleration)
{
    if (AlarmStops()) {
        return;
    }
    StartOwnMove();
    // A negative speed searches away from the home direction; the sign is used up here, so only
    // the magnitude goes on.
    const double direction = speed < 0 ? -geometry_.homeDirection : geometry_.homeDirection;
    profile_.StartVelocity(direction * std::abs(speed), acceleration);
    homing_ = true;
    if (OriginMade()) {
        // Already on the switch: the card latches here and the move ends at once.
        hpos_ = static_cast<std::int32_t>(std::llround(Counter()));
        profile_.DecelStop();
        homing_ = false;
    }
}

void SimAxis::ChangeSpeed(double speed, double acceleration)
{
    profile_.ChangeSpeed(speed, acceleration);
}

void SimAxis::DecelStop()
{
    profile_.DecelStop();
}

void SimAxis::SuddenStop()
{
    profile_.SuddenStop();
    homing_ = false;
    following_ = false;
    followVelocity_ = 0;
}

void SimAxis::SetPos(std::int32_t position)
{
    // Only the offset changes. The switches keep their places, and a running target move still
    // ends at the same physical point.
    offset_ = position - profile_.Position();
}

void SimAxis::SetDriveAlarm(bool on)
{
    driveAlarm_ = on;
    if (AlarmStops()) {
        SuddenStop();
    }
}

void SimAxis::Step(double dt)
{
    if (following_ || !profile_.Moving()) {
        return;
    }
    // The setting that disables the alarm can change during a move, so the alarm is asked again in
    // each step.
    if (AlarmStops()) {
        SuddenStop();
        return;
    }
    const double before = profile_.Position();
    profile_.Step(dt);
    // The origin comes before the limits because a limit stop clears homing_, and an origin met in
    // the same step would then not be latched.
    if (homing_) {
        LatchOrigin(before);
    }
    // The axis is put back to where the limit stops it: with the limit at 1000, a step from 990 to
    // 1015 ends at 1000.
    if (const auto stop = LimitStop(before, profile_.Position())) {
        profile_.SetPosition(*stop);
        SuddenStop();
        return;
    }
    if (!profile_.Moving()) {
        // A search that ran out without meeting the origin is over too, and hpos_ keeps its
        // earlier value.
        homing_ = false;
    }
}

std::optional<double> SimAxis::LimitStopOnWayTo(double counterPosition) const
{
    const auto stop = LimitStop(profile_.Position(), counterPosition - offset_);
    if (!stop) {
        return std::nullopt;
    }
    return *stop + offset_;
}

void SimAxis::Follow(double counterPosition, double velocity)
{
    profile_.SetPosition(counterPosition - offset_);
    following_ = true;
    followVelocity_ = velocity;
}

void SimAxis::EndFollow()
{
    following_ = false;
    followVelocity_ = 0;
}

// Where a step from `from` to `to` ends when the card stops it at a limit: at once when the limit
// in the direction of travel is already seen, else where the switch changes; nothing when free.
std::optional<double> SimAxis::LimitStop(double from, double to) const
{
    if (to == from) {
        return std::nullopt;
    }
    const int direction = to > from ? 1 : -1;
    // Only the limit ahead counts, so an axis standing on one limit can still drive off it the
    // other way.
    if (CardSeesLimitAt(direction, from)) {
        return from;
    }
    if (!CardSeesLimitAt(direction, to)) {
        return std::nullopt;
    }
    // A stuck switch reads the same at both ends and has returned above, so here the position
    // itself changed the reading.
    return direction > 0 ? geometry_.positiveLimit : geometry_.negativeLimit;
}

// The card latches the counter where the origin switch was first met and brings the homing move
// to a stop along its ramp.
void SimAxis::LatchOrigin(double before)
{
    const double now = profile_.Position();
    const bool madeBefore = before >= geometry_.originFrom && before <= geometry_.originTo;
    // Only entering the switch latches. A stuck origin has no edge to enter by, so it latches
    // wherever the axis is.
    if (!OriginMade() || (madeBefore && !stuckOrigin)) {
        return;
    }
    double edge = now;
    if (!stuckOrigin) {
        // The edge is the side the axis came in by: with the switch from 100 to 120, a step from
        // 125 to 118 latches 120, not 118.
        edge = now < before ? geometry_.originTo : geometry_.originFrom;
    }
    hpos_ = static_cast<std::int32_t>(std::llround(edge + offset_));
    profile_.DecelStop();
    homing_ = false;
}

bool SimAxis::LimitMadeAt(int direction, double position) const
{
    if (direction > 0) {
        return stuckPositiveLimit.value_or(position >= geometry_.positiveLimit);
    }
    return stuckNegativeLimit.value_or(position <= geometry_.negativeLimit);
}

// The card compares the switch's electrical level with the level SetAxisMode declared active.
bool SimAxis::CardSeesLimitAt(int direction, double position) const
{
    // If the declared level is the opposite of the real one, the result is inverted: a free switch
    // counts as an active limit and blocks travel towards it.
    return LimitMadeAt(direction, position) == (geometry_.limitSwitchesHigh == limitsActiveHigh);
}

bool SimAxis::PositiveLimitMade() const
{
    return LimitMadeAt(1, profile_.Position());
}

bool SimAxis::NegativeLimitMade() const
{
    return LimitMadeAt(-1, profile_.Position());
}

bool SimAxis::OriginMade() const
{
    const double p = profile_.Position();
    return stuckOrigin.value_or(p >= geometry_.originFrom && p <= geometry_.originTo);
}

// The limit bits show what the card sees, so they can differ from PositiveLimitMade and
// NegativeLimitMade, which give the switch itself. A disabled drive alarm is not shown.
std::uint32_t SimAxis::Status() const
{
    std::uint32_t status = 0;
    if (Moving()) {
        status |= Card::kMoving;
    }
    if (CardSeesLimitAt(1, profile_.Position())) {
        status |= Card::kPositiveLimit;
    }
    if (CardSeesLimitAt(-1, profile_.Position())) {
        status |= Card::kNegativeLimit;
    }
    if (OriginMade()) {
        status |= Card::kOrigin;
    }
    if (AlarmStops()) {
        status |= Card::kDriveAlarm;
    }
    return status;
}

std::int32_t SimAxis::Pos() const
{
    return static_cast<std::int32_t>(std::llround(Counter()));
}

} // namespace vantor
