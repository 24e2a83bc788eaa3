// A clamp or hold-down.
#include "sim/pneumatic_device.h"

#include <algorithm>

namespace vantor {

// Counts travel time up or down between fully open and fully closed, so a valve reversed midway
// only has to undo the way already made.
void PneumaticDevice::Step(std::int64_t us, bool valveOn)
{
    progressUs_ = valveOn ? std::min(travelUs_, progressUs_ + us) : std::max<std::int64_t>(0, progressUs_ - us);
}

std::int64_t PneumaticDevice::UsToEnd(bool valveOn) const
{
    const std::int64_t left = valveOn ? travelUs_ - progressUs_ : progressUs_;
    return left > 0 ? left : -1;
}

} // namespace vantor
