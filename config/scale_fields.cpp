// Checking the scale fields of the machine parameter record.
#include "config/scale_fields.h"

#include "platform/c_numbers.h"

#include <cmath>

namespace vantor {

// Decides which pulse counts and screw leads can scale an axis, and puts defaults in place of
// those that cannot. One table drives a loop over the X and Y axes, which tests the axis's count
// first and then its lead against the count now in the record. The resulting list of refusals
// feeds both the operator's message and the list of bare field names.
bool UsablePulsesPerRev(std::int32_t pulsesPerRev)
{
    return pulsesPerRev > 0;
}

bool UsableScrewLead(double screwLead, std::int32_t pulsesPerRev)
{
    // NaN compares false with <, so the size test alone would let it through; isnormal refuses it
    // along with zero, infinity and denormals. Negative leads fall to the size test.
    if (!std::isnormal(screwLead) || screwLead < kSmallestScrewLead)
        return false;
    return !UsablePulsesPerRev(pulsesPerRev) || std::isfinite(pulsesPerRev / screwLead);
}

namespace {

// Member pointers let one loop read and write either axis's fields in whichever record it is
// given.
struct ScaleOfAxis {
    const char* pulsesField;
    const char* pulsesLabel;
    const char* leadField;
    const char* leadLabel;
    std::int32_t MachineParams::*pulses;
    double MachineParams::*lead;
};

constexpr ScaleOfAxis kScales[] = {
    {"XPulsesPerRev", "X轴每转脉冲数", "XScrewLead", "X轴丝杆导程", &MachineParams::XPulsesPerRev,
     &MachineParams::XScrewLead},
    {"YPulsesPerRev", "Y轴每转脉冲数", "YScrewLead", "Y轴丝杆导程", &MachineParams::YPulsesPerRev,
     &MachineParams::YScrewLead},
};

} // namespace

// The pulse count is judged first, so that a lead is judged against the count that will be used.
std::vector<RefusedScale> RestoreUnusableScales(MachineParams& params)
{
    const MachineParams defaults;
    std::vector<RefusedScale> refused;
    for (const ScaleOfAxis& axis : kScales) {
        std::int32_t& pulses = params.*axis.pulses;
        if (!UsablePulsesPerRev(pulses)) {
            // The refused value is turned into text before the assignment below overwrites it.
            refused.push_back({axis.pulsesField, axis.pulsesLabel, Format("%d", pulses),
                               Format("%d", defaults.*axis.pulses)});
            pulses = defaults.*axis.pulses;
        }
        double& lead = params.*axis.lead;
        if (!UsableScrewLead(lead, pulses)) {
            refused.push_back(
                {axis.leadField, axis.leadLabel, Format("%g", lead), Format("%g", defaults.*axis.lead)});
            lead = defaults.*axis.lead;
        }
    }
    return refused;
}

std::vector<std::string> UnusableScaleFields(const MachineParams& params)
{
    // The check repairs what it inspects, so it runs on a copy and the caller's record stays as it
    // was.
    MachineParams copy = params;
    std::vector<std::string> fields;
    for (RefusedScale& scale : RestoreUnusableScales(copy))
        fields.push_back(std::move(scale.field));
    return fields;
}

std::string RefusedScalesMessage(const std::vector<RefusedScale>& refused)
{
    std::string text = "参数文件中的参数不可用,已改用默认值!请修改参数!";
    for (const RefusedScale& scale : refused)
        AppendFormat(text, "\n%s(%s) = %s, 默认值 %s", scale.label.c_str(), scale.field.c_str(),
                     scale.value.c_str(), scale.defaultValue.c_str());
    return text;
}

} // namespace vantor
