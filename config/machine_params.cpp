// Unit conversions of the machine parameter record.
#include "config/machine_params.h"

namespace vantor {

double PulsesPerMm(const MachineParams& params, int axis)
{
    if (axis == kAxisY)
        return static_cast<double>(params.YPulsesPerRev) / params.YScrewLead;
    return static_cast<double>(params.XPulsesPerRev) / params.XScrewLead;
}

} // namespace vantor
