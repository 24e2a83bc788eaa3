// The simulated drilling unit.
#include "sim/drill_head.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {

DrillHead::DrillHead(const SimDrillHead& geometry) : geometry_(geometry), height_(geometry.top) {}

double DrillHead::Velocity(const DrillValves& valves) const
{
    const double down = valves.fastDown ? geometry_.fastRate : valves.slowDown ? geometry_.slowRate : 0;
    if (down > 0)
        return valves.feedPause || AtBottom() ? 0 : -down;
    const double up = valves.fastUp ? geometry_.fastRate : valves.slowUp ? geometry_.slowRate : 0;
    return height_ >= geometry_.top ? 0 : up;
}

bool DrillHead::Step(double dt, const DrillValves& valves)
{
    const double v = Velocity(valves);
    if (v == 0)
        return false;
    height_ = std::clamp(height_ + v * dt, geometry_.bottom, geometry_.top);
    if (v < 0)
        cycleDone_ = false;
    if (height_ > 0)
        armed_ = true;
    bool hole = false;
    if (AtBottom()) {
        hole = armed_;
        armed_ = false;
        bottomSeen_ = true;
    }
    if (v > 0 && bottomSeen_ && height_ >= geometry_.slowPoint) {
        cycleDone_ = true;
        bottomSeen_ = false;
    }
    return hole;
}

// Every height where something changes: the stroke's ends, the top switch's edge, the slow-point
// cam (and the end of the cycle), the plate surface. Met exactly, a step never skips a signal.
std::int64_t DrillHead::UsToNextEvent(const DrillValves& valves) const
{
    const double v = Velocity(valves);
    if (v == 0)
        return -1;
    // Leaving the top downwards changes nothing: the top switch's band does.
    const double top = v > 0 ? geometry_.top : geometry_.bottom;
    const double marks[] = {top, geometry_.top - geometry_.topSwitchBand, geometry_.slowPoint, 0.0, geometry_.bottom};
    double best = std::numeric_limits<double>::infinity();
    for (const double mark : marks) {
        double seconds = 0;
        if (v < 0 && height_ > mark)
            seconds = (height_ - mark) / -v;
        else if (v > 0 && height_ < mark)
            seconds = (mark - height_) / v;
        else if (height_ != mark)
            continue;  // behind the head
        best = std::min(best, seconds);  // 0: leaving the mark it stands on
    }
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(best * 1e6)));
}

} // namespace vantor
