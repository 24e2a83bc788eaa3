// The simulated drill head.
#include "sim/drill_head.h"

#include <algorithm>

namespace vantor {

void DrillHead::Step(double dt, const DrillValves& valves)
{
    const double down = valves.fastDown ? geometry_.fastRate : valves.slowDown ? geometry_.slowRate : 0;
    const double up = valves.fastUp ? geometry_.fastRate : valves.slowUp ? geometry_.slowRate : 0;
    if (down > 0) {
        if (valves.feedPause || AtBottom()) {
            return;
        }
        holeDone_ = false;
        height_ = std::min(geometry_.bottom, height_ + down * dt);
        holeDone_ = AtBottom();
        return;
    }
    height_ = std::max(0.0, height_ - up * dt);
}

} // namespace vantor
