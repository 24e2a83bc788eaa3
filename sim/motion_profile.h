// One-dimensional trapezoidal motion: the ramp every simulated axis and line move runs on.
#pragma once

namespace vantor {

// Position and speed are in the caller's unit (pulses of an axis, or pulses along a line path);
// time is seconds. A target move ramps up from its start speed, cruises and brakes so that it
// lands exactly on the target; a velocity move ramps towards a signed speed and holds it.
class MotionProfile {
public:
    enum class Mode { Idle, ToTarget, AtVelocity, Stopping };

    void StartTarget(double target, double speed, double acceleration, double startSpeed = 0);
    void StartVelocity(double signedSpeed, double acceleration);
    // New speed for a running move; for a velocity move the sign gives the direction.
    void ChangeSpeed(double signedSpeed, double acceleration);
    void DecelStop();
    void SuddenStop();

    void Step(double dt);

    bool Moving() const { return mode_ != Mode::Idle; }
    Mode CurrentMode() const { return mode_; }
    double Position() const { return position_; }
    double Velocity() const { return velocity_; }
    void SetPosition(double position) { position_ = position; }

private:
    void StepToTarget(double dt);
    void StepTowardsVelocity(double wanted, double dt);

    Mode mode_ = Mode::Idle;
    double position_ = 0;
    double velocity_ = 0;  // signed
    double target_ = 0;
    double maxSpeed_ = 0;        // ToTarget: speed limit; AtVelocity: signed speed to hold
    double acceleration_ = 0;
    double startSpeed_ = 0;
};

} // namespace vantor
