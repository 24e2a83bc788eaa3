// Drawing units of the program view: one unit is one X-axis pulse, on both axes.
#pragma once

#include "config/machine_params.h"

#include <cstdint>

namespace vantor {

// Both axes are drawn at the X scale, so a round tool stays round whatever the resolutions of the
// two axes are. Every conversion is in double precision, in the order the view has always used
// (a different order changes the last bit and with it a truncated coordinate).
struct DrawingUnits {
    explicit DrawingUnits(const MachineParams& params)
        : XPulsesPerRev(params.XPulsesPerRev),
          XScrewLead(params.XScrewLead),
          YPulsesPerRev(params.YPulsesPerRev),
          YScrewLead(params.YScrewLead)
    {
    }

    // Y pulses to drawing units: y × (Y lead ÷ Y pulses per rev) × (X pulses per rev ÷ X lead).
    double FromYPulses(double y) const
    {
        return y * (YScrewLead / YPulsesPerRev) * (XPulsesPerRev / XScrewLead);
    }
    // Millimetres to drawing units, for either axis.
    double FromMillimetres(double mm) const { return mm * XPulsesPerRev / XScrewLead; }
    // Drawing units to millimetres, for the rulers.
    double ToMillimetres(double units) const { return units * XScrewLead / XPulsesPerRev; }
    // X pulses per millimetre, the factor k of the plate, range and tool sizes.
    double K() const { return XPulsesPerRev / XScrewLead; }

    double XPulsesPerRev;
    double XScrewLead;
    double YPulsesPerRev;
    double YScrewLead;
};

} // namespace vantor
