// The per-axis view of the machine parameter record.
#include "config/machine_params.h"

namespace vantor {

// Any number other than kAxisY gives the X axis.
AxisParams MachineParams::Axis(int axis) const
{
    if (axis == kAxisY) {
        // Filled by position, so the order must follow the declarations in AxisParams: two swapped
        // doubles would still compile. The 0/1 settings become bool through != 0.
        return {kAxisY,        YPulsesPerRev,  YScrewLead,    YManualSpeed,   YManualAccel,
                YHomeSpeed,    YHomeAccel,     YHomeDistance, YHomeEnabled != 0, YSoftLimitOn != 0,
                YSoftLimitNeg, YSoftLimitPos,  YDecelOn != 0, YDecelNeg,      YDecelPos,
                ZeroWorkY,     ZeroMachineY,   ZeroSearchMaxY, CalibDistY,    LoadPointY};
    }
    return {kAxisX,        XPulsesPerRev,  XScrewLead,    XManualSpeed,   XManualAccel,
            XHomeSpeed,    XHomeAccel,     XHomeDistance, XHomeEnabled != 0, XSoftLimitOn != 0,
            XSoftLimitNeg, XSoftLimitPos,  XDecelOn != 0, XDecelNeg,      XDecelPos,
            ZeroWorkX,     ZeroMachineX,   ZeroSearchMaxX, CalibDistX,    LoadPointX};
}

// With the default 2000 pulses per revolution and 20 mm lead this gives 100.
double PulsesPerMm(const MachineParams& params, int axis)
{
    return params.Axis(axis).PulsesPerMm();
}

} // namespace vantor
