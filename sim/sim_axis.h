// One simulated axis: its motor, ramp, limit and origin switches, drive alarm and counter.
#pragma once

#include "sim/motion_profile.h"
#include "sim/sim_config.h"

#include <cstdint>
#include <optional>

namespace vantor {

// Physical position (pulses from the machine's own reference) is what the switches see; the
// counter the program reads is the physical position plus the offset that SetPos establishes.
// A line move drives the axis from outside through Follow().
class SimAxis {
public:
    explicit SimAxis(const SimAxisGeometry& geometry);

    void TMove(double speed, double acceleration, std::int32_t target);
    void VMove(double speed, double acceleration, int direction);
    void HMove(double speed, double acceleration);
    void ChangeSpeed(double speed, double acceleration);
    void DecelStop();
    void SuddenStop();
    void SetPos(std::int32_t position);

    // Advances the axis's own move by dt seconds; the card stops it at an active limit.
    void Step(double dt);
    // A line move places the axis itself; it asks first where a limit would stop the axis on
    // its way to a counter position (nothing when the way is free).
    std::optional<double> LimitStopOnWayTo(double counterPosition) const;
    void Follow(double counterPosition, double velocity);
    void EndFollow();
    bool AlarmStops() const { return driveAlarm_ && !driveAlarmDisabled; }

    std::uint32_t Status() const;
    std::int32_t Pos() const;
    std::int32_t HPos() const { return hpos_; }
    double Counter() const { return profile_.Position() + offset_; }
    double PhysicalPosition() const { return profile_.Position(); }
    double Velocity() const { return following_ ? followVelocity_ : profile_.Velocity(); }
    bool Moving() const { return following_ || profile_.Moving(); }
    bool Following() const { return following_; }

    bool PositiveLimitMade() const;
    bool NegativeLimitMade() const;
    bool OriginMade() const;

    // Card settings.
    int outMode = 1;
    bool limitsActiveHigh = false;
    bool driveAlarmDisabled = false;

    // Faults and overrides: a limit or origin bit forced to a level, an alarm raised by the drive.
    std::optional<bool> stuckPositiveLimit;
    std::optional<bool> stuckNegativeLimit;
    std::optional<bool> stuckOrigin;
    void SetDriveAlarm(bool on);

private:
    bool LimitMadeAt(int direction, double position) const;
    bool CardSeesLimitAt(int direction, double position) const;
    std::optional<double> LimitStop(double from, double to) const;
    void LatchOrigin(double before);
    void StartOwnMove();

    SimAxisGeometry geometry_;
    MotionProfile profile_;
    double offset_ = 0;
    std::int32_t hpos_ = 0;
    bool homing_ = false;
    bool driveAlarm_ = false;
    bool following_ = false;
    double followVelocity_ = 0;
};

} // namespace vantor
