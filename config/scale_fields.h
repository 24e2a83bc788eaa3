// The four fields that scale millimetres into pulses, and which of their values can do it.
#pragma once

#include "config/machine_params.h"

#include <string>
#include <vector>

namespace vantor {

// A pulses-per-revolution count that can scale an axis: above zero.
bool UsablePulsesPerRev(std::int32_t pulsesPerRev);
// SysData.ini keeps a lead with six decimals: a smaller one would be saved as 0 and refused at
// the next start, so the axis would change its scale across a restart.
inline constexpr double kSmallestScrewLead = 0.000001;

// A screw lead that can scale an axis: a finite number of at least kSmallestScrewLead (no NaN,
// infinity or denormal), with a finite pulses-per-millimetre for the axis's pulse count.
bool UsableScrewLead(double screwLead, std::int32_t pulsesPerRev);

// A scale field whose value was refused, as the operator is told about it.
struct RefusedScale {
    std::string field;         // "XScrewLead", "YPulsesPerRev" …
    std::string label;         // the dialog's words for it
    std::string value;         // the refused value as text
    std::string defaultValue;  // the value put in its place
};

// Puts the default back into every scale field that cannot scale its axis (a hand-edited file
// may hold 0, "nan", "inf" or a denormal, and every conversion of that axis would then divide by
// zero or overflow). Returns what was refused, in record order; empty when all four are usable.
std::vector<RefusedScale> RestoreUnusableScales(MachineParams& params);

// The names of the scale fields that cannot scale their axis, in record order.
std::vector<std::string> UnusableScaleFields(const MachineParams& params);

// The message box text for refused scale fields.
std::string RefusedScalesMessage(const std::vector<RefusedScale>& refused);

} // namespace vantor
