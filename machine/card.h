// The motion card: the one interface through which the program reaches axes, inputs and outputs.
#pragma once

#include <cstdint>

namespace vantor {

// Axis 1 is X, axis 2 is Y. Positions are signed pulse counts; speeds are pulses/s and
// accelerations pulses/s². Motion calls start a move and return at once; a move has ended when
// bit 0 of the axis status is clear. Implementations must be callable from any thread.
class Card {
public:
    virtual ~Card() = default;

    static constexpr std::uint32_t kMoving = 0x01;
    static constexpr std::uint32_t kPositiveLimit = 0x02;
    static constexpr std::uint32_t kNegativeLimit = 0x04;
    static constexpr std::uint32_t kOrigin = 0x08;
    static constexpr std::uint32_t kDriveAlarm = 0x10;

    // Result above 0 means ready. A nonzero `info` makes the homing wait loops sleep 1 ms a pass.
    virtual int Init(int* info) = 0;
    // 1 = direction and pulse, 3 = clockwise and counter-clockwise pulses.
    virtual void SetOutmode(int axis, int mode) = 0;
    virtual void SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled) = 0;
    // Bit i of `word` set switches output i+1 on; `levelMask` inverts the electrical level.
    virtual void SetOutput(std::uint32_t word, std::uint32_t levelMask) = 0;
    // Bit i set means general input i+1 is active.
    virtual std::uint32_t GetInput(std::uint32_t levelMask) = 0;
    virtual std::uint32_t GetAxisStatus(int axis) = 0;
    virtual std::int32_t GetPos(int axis) = 0;
    // Position latched at the origin switch during the last HMove.
    virtual std::int32_t GetHPos(int axis) = 0;
    virtual void SetPos(int axis, std::int32_t position) = 0;
    virtual void TMove(int axis, double speed, double acceleration, std::int32_t target) = 0;
    // Endless move in `direction` (+1 or -1) until stopped.
    virtual void VMove(int axis, double speed, double acceleration, int direction) = 0;
    // Homing move; runs until stopped.
    virtual void HMove(int axis, double speed, double acceleration) = 0;
    virtual void LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2,
                          double startSpeed, double speed, double acceleration) = 0;
    // New speed for the running move; negative for a move in the negative direction.
    virtual void ChangeSpeed(int axis, double speed, double acceleration) = 0;
    virtual void DecelStop(int axis) = 0;
    virtual void SuddenStop(int axis) = 0;
};

} // namespace vantor
