// A clamp or hold-down.
#include "sim/pneumatic_device.h"

#include <algorithm>

namespace vantor {

void PneumaticDevice::Step(std::int64_t us, bool valveOn)
{
    progressUs_ = valveOn ? std::min(travelUs_, progressUs_ + us) : std::max<std::int64_t>(0, progressUs_ - us);
}

} // namespace vantor
