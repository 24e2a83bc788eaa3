// Millimetre and pulse conversions of one axis.
#include "config/axis_params.h"

#include <cmath>
#include <limits>

namespace vantor {

namespace {

// Converts between millimetres and pulses for one axis from PulsesPerRev and ScrewLead: 10000
// pulses and a lead of 5 mm make 2000 pulses per millimetre. MmToPulses passes the exact value
// through SaturatedPulses, which drops the fraction and clamps to these limits.
constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
constexpr double kHighest = std::numeric_limits<std::int32_t>::max();

} // namespace

std::int32_t SaturatedPulses(double pulses)
{
    if (std::isnan(pulses))
        return 0;
    // Truncates toward zero, so -2.9 gives -2. The limits are tested before the cast because
    // casting an out-of-range double is undefined.
    const double whole = std::trunc(pulses);
    if (whole <= kLowest)
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= kHighest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

double AxisParams::PulsesPerMm() const
{
    return static_cast<double>(PulsesPerRev) / ScrewLead;
}

double AxisParams::ExactPulses(double mm) const
{
    return vantor::ExactPulses(PulsesPerRev, ScrewLead, mm);
}

std::int32_t AxisParams::MmToPulses(double mm) const
{
    return SaturatedPulses(ExactPulses(mm));
}

double AxisParams::PulsesToMm(double pulses) const
{
    return pulses * ScrewLead / PulsesPerRev;
}

} // namespace vantor
