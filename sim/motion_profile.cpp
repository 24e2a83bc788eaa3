// One-dimensional trapezoidal motion.
#include "sim/motion_profile.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

// A zero or negative acceleration on a card means "as fast as the drive allows".
constexpr double kInstantAcceleration = 1e12;

double Usable(double acceleration)
{
    return acceleration > 0 ? acceleration : kInstantAcceleration;
}

double Approach(double value, double goal, double maxChange)
{
    if (value < goal) {
        return std::min(goal, value + maxChange);
    }
    return std::max(goal, value - maxChange);
}

} // namespace

void MotionProfile::StartTarget(double target, double speed, double acceleration, double startSpeed)
{
    mode_ = Mode::ToTarget;
    target_ = target;
    maxSpeed_ = std::abs(speed);
    acceleration_ = Usable(acceleration);
    startSpeed_ = std::min(std::abs(startSpeed), maxSpeed_);
}

void MotionProfile::StartVelocity(double signedSpeed, double acceleration)
{
    mode_ = Mode::AtVelocity;
    maxSpeed_ = signedSpeed;
    acceleration_ = Usable(acceleration);
}

void MotionProfile::ChangeSpeed(double signedSpeed, double acceleration)
{
    if (mode_ == Mode::ToTarget) {
        maxSpeed_ = std::abs(signedSpeed);
        startSpeed_ = std::min(startSpeed_, maxSpeed_);
    } else if (mode_ == Mode::AtVelocity) {
        maxSpeed_ = signedSpeed;
    } else {
        return;
    }
    acceleration_ = Usable(acceleration);
}

void MotionProfile::DecelStop()
{
    if (mode_ != Mode::Idle) {
        mode_ = Mode::Stopping;
    }
}

void MotionProfile::SuddenStop()
{
    mode_ = Mode::Idle;
    velocity_ = 0;
}

void MotionProfile::Step(double dt)
{
    switch (mode_) {
    case Mode::Idle:
        return;
    case Mode::ToTarget:
        StepToTarget(dt);
        return;
    case Mode::AtVelocity:
        StepTowardsVelocity(maxSpeed_, dt);
        return;
    case Mode::Stopping:
        StepTowardsVelocity(0, dt);
        if (velocity_ == 0) {
            mode_ = Mode::Idle;
        }
        return;
    }
}

void MotionProfile::StepTowardsVelocity(double wanted, double dt)
{
    const double next = Approach(velocity_, wanted, acceleration_ * dt);
    position_ += (velocity_ + next) / 2 * dt;
    velocity_ = next;
}

void MotionProfile::StepToTarget(double dt)
{
    const double remaining = target_ - position_;
    const double direction = remaining > 0 ? 1.0 : -1.0;
    if (remaining == 0) {
        velocity_ = 0;
        mode_ = Mode::Idle;
        return;
    }
    if (velocity_ * direction < 0) {
        // Still running the other way (a new target behind the axis): brake first.
        StepTowardsVelocity(0, dt);
        return;
    }
    const double speed = std::abs(velocity_);
    const double a = acceleration_;
    double wanted = speed > maxSpeed_ ? std::max(maxSpeed_, speed - a * dt)
                                      : std::min(maxSpeed_, std::max(speed + a * dt, startSpeed_));
    // Braking curve to the target; below sqrt(a) pulses/s the axis can stop within half a pulse,
    // which keeps the final approach from creeping forever.
    const double braking = std::sqrt(startSpeed_ * startSpeed_ + 2 * a * std::abs(remaining));
    const double floor = std::min(maxSpeed_, std::max(startSpeed_, std::sqrt(a)));
    wanted = std::min(wanted, std::max(braking, floor));
    if (wanted <= 0) {
        return;  // a zero speed limit holds the axis where it is
    }
    const double travel = wanted * dt;
    if (travel >= std::abs(remaining)) {
        position_ = target_;
        velocity_ = 0;
        mode_ = Mode::Idle;
        return;
    }
    position_ += direction * travel;
    velocity_ = direction * wanted;
}

} // namespace vantor
