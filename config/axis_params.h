// One axis's share of the machine parameters, and the one millimetre-to-pulse conversion every
// caller uses.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace vantor {

// A pulse count as a card position holds it, from a pulse value worked out in floating point:
// truncated toward zero and saturated at the 32-bit limits; NaN gives 0.
std::int32_t SaturatedPulses(double pulses);

// The same count when the value is a finite number inside the 32-bit range; nothing otherwise,
// for callers that must refuse rather than clamp.
inline std::optional<std::int32_t> PulsesInRange(double pulses)
{
    const double whole = std::trunc(pulses);
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (!(whole >= kLowest && whole <= kHighest))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

// trunc(pulses per revolution × mm ÷ lead): multiplied before divided, as every conversion of the
// machine always was, so that the truncation falls on the same pulse. May be infinite, NaN or
// beyond 32 bits. Inline: a program's compile converts every hole.
inline double ExactPulses(std::int32_t pulsesPerRev, double screwLead, double mm)
{
    return std::trunc(pulsesPerRev * mm / screwLead);
}

// The fields of MachineParams that exist once per axis, read by axis (kAxisX or kAxisY) so that
// code treating X and Y alike is written once. A copy: cheap, and stable while a pass uses it.
// Units as in MachineParams: speeds and soft limits in pulses, lengths in millimetres.
struct AxisParams {
    int Number = 0;  // kAxisX or kAxisY
    std::int32_t PulsesPerRev = 0;
    double ScrewLead = 0;
    double ManualSpeed = 0;
    double ManualAccel = 0;
    double HomeSpeed = 0;
    double HomeAccel = 0;
    double HomeDistance = 0;
    bool HomeEnabled = false;
    bool SoftLimitOn = false;
    double SoftLimitNeg = 0;
    double SoftLimitPos = 0;
    bool DecelOn = false;
    double DecelNeg = 0;
    double DecelPos = 0;
    double ZeroWork = 0;
    double ZeroMachine = 0;
    double ZeroSearchMax = 0;
    double CalibDist = 0;
    std::int32_t LoadPoint = 0;  // pulses

    // Pulses per revolution over the screw lead.
    double PulsesPerMm() const;
    // trunc(pulses per revolution × mm ÷ lead) before any range check: may be infinite, NaN or
    // beyond 32 bits.
    double ExactPulses(double mm) const;
    // The conversion of the whole program: ExactPulses, saturated (see SaturatedPulses).
    std::int32_t MmToPulses(double mm) const;
    // Pulses back to millimetres, in floating point.
    double PulsesToMm(double pulses) const;
};

} // namespace vantor
