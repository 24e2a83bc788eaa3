// The machine parameter record: every setting of the machine and its machining process.
#pragma once

#include "config/axis_params.h"

#include <array>
#include <cstdint>

namespace vantor {

// Axis numbers as the card counts them.
inline constexpr int kAxisX = 1;
inline constexpr int kAxisY = 2;

inline constexpr int kInputMaskEntries = 48;
inline constexpr int kOutputMaskEntries = 20;

// Lengths are millimetres and times milliseconds unless a field says pulses. Pulse-valued fields
// keep their pulse value when the pulses per revolution or the screw lead change. Yes/no settings
// are 0 or 1. The defaults are what a machine starts with when it has no parameter file.
// Fields are in the order of the parameter file.
struct MachineParams {
    // Record 1.
    double JogDistance = 1.0;
    std::int32_t MoveDelayMs = 0;
    double MachiningSpeed = 30000;   // X pulses/s, serves both axes
    double MachiningAccel = 120000;  // X pulses/s²
    double MaxChainStep = 60.0;

    // Record 2.
    std::int32_t XPulsesPerRev = 2000;
    double XManualSpeed = 20000;   // X pulses/s
    double XManualAccel = 100000;  // X pulses/s²
    double XScrewLead = 20.0;
    std::int32_t XPulseMode = 1;  // 1 = direction and pulse, 3 = CW and CCW

    // Record 3.
    std::int32_t YPulsesPerRev = 2000;
    double YManualSpeed = 20000;   // Y pulses/s
    double YManualAccel = 100000;  // Y pulses/s²
    double YScrewLead = 20.0;
    std::int32_t YPulseMode = 1;

    // Record 4.
    double PreviewDrillRadius = 5.0;
    double XHomeSpeed = 10000;  // X pulses/s
    double XHomeAccel = 50000;  // X pulses/s²
    double XHomeDistance = 5.0;
    double YHomeSpeed = 10000;  // Y pulses/s
    double YHomeAccel = 50000;  // Y pulses/s²
    double YHomeDistance = 5.0;

    // Record 5.
    double XSoftLimitNeg = 0;     // X pulses
    double XSoftLimitPos = 1000;  // X pulses
    std::int32_t XHomeEnabled = 1;
    std::int32_t XSoftLimitOn = 0;
    double YSoftLimitNeg = 0;     // Y pulses
    double YSoftLimitPos = 1000;  // Y pulses
    std::int32_t YHomeEnabled = 1;
    std::int32_t YSoftLimitOn = 0;

    // Record 6.
    double PreviewSpeed = 200.0;  // X pulses per 1 ms preview sub-step
    double CentreDistX = 800.0;
    double CentreDistY = 500.0;
    std::int32_t MachineKind = 0;  // 0 = table type, 1 = gantry type
    std::int32_t LoadPointX = 0;   // X pulses here, millimetres in the file
    std::int32_t LoadPointY = 0;   // Y pulses here, millimetres in the file
    std::int32_t LoadPointOn = 0;
    std::int32_t PositioningMode = 0;  // 0 = manual, 1 = automatic

    // Record 7.
    std::int32_t CentreDistConfirmed = 0;
    std::int32_t CentreDistUseSet2 = 0;
    std::int32_t PauseAfterDrillStopMs = 100;
    double StartSpeed = 0;  // X pulses/s
    std::int32_t DelayBeforeDrillStopMs = 0;

    // Records 8, 12 and 15: indexed by InputFunction; 0 = no port, else 1 << (port - 1).
    // Entries 37 to 47 are spare and written back as read.
    std::array<std::int32_t, kInputMaskEntries> InputMask{};

    // Record 9.
    double XDecelNeg = 50.0;
    double XDecelPos = 950.0;
    std::int32_t XDecelOn = 0;
    double YDecelNeg = 50.0;
    double YDecelPos = 950.0;
    std::int32_t YDecelOn = 0;

    // Record 10: indexed by OutputFunction; bit j-1 set when output port j carries the function.
    std::array<std::int32_t, kOutputMaskEntries> OutputMask{};

    // Record 11.
    std::int32_t MinDrillTimeMs = 0;
    double CentreDistX1 = 900.0;
    double CentreDistY1 = 600.0;
    double CentreDistX2 = 1000.0;
    double CentreDistY2 = 700.0;

    // Record 13.
    std::int32_t DrillTimeMs = 0;
    std::int32_t DrillPauseMs = 100;
    double ZeroWorkX = 0;
    double ZeroWorkY = 0;
    double ZeroMachineX = 0;
    double ZeroMachineY = 0;
    std::int32_t SlowSmallSteps = 0;
    double ZeroSearchMaxX = 10.0;
    double ZeroSearchMaxY = 10.0;

    // Record 14.
    std::int32_t PhotoZeroOn = 0;
    double CalibDistX = 10.0;
    double CalibDistY = 10.0;

    // Record 16.
    std::int32_t XLimitActiveHigh = 0;
    std::int32_t YLimitActiveHigh = 0;
    std::int32_t Reserved16c = 0;  // spare, written back unchanged
    std::int32_t Reserved16d = 0;  // spare, written back unchanged
    std::int32_t DriveAlarmOff = 0;

    // The fields of one axis (kAxisX or kAxisY) with its conversions.
    AxisParams Axis(int axis) const;

    friend bool operator==(const MachineParams&, const MachineParams&) = default;
};

// Pulses per millimetre of an axis (kAxisX or kAxisY): its pulses per revolution over its screw
// lead. A lead or pulse count that cannot scale an axis is refused where it enters the record
// (see scale_fields.h).
double PulsesPerMm(const MachineParams& params, int axis);

} // namespace vantor
