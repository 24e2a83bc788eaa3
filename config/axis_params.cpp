// Millimetre and pulse conversions of one axis.
#include "config/axis_params.h"

#include <cmath>
#include <limits>

namespace vantor {

namespace {

constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
constexpr double kHighest = std::numeric_limits<std::int32_t>::max();

} // namespace

std::int32_t SaturatedPulses(double pulses)
{
    if (std::isnan(pulses))
        return 0;
    const double whole = std::trunc(pulses);
    if (whole <= kLowest)
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= kHighest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

std::optional<std::int32_t> PulsesInRange(double pulses)
{
    const double whole = std::trunc(pulses);
    if (!(whole >= kLowest && whole <= kHighest))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

double AxisParams::PulsesPerMm() const
{
    return static_cast<double>(PulsesPerRev) / ScrewLead;
}

// Multiplied before divided, as every conversion of the machine always was, so that the
// truncation falls on the same pulse.
double AxisParams::ExactPulses(double mm) const
{
    return std::trunc(PulsesPerRev * mm / ScrewLead);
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
