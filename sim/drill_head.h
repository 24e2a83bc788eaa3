// The simulated drill head: valves move it; its position switches and end-of-hole signal follow.
#pragma once

#include "sim/sim_config.h"

namespace vantor {

// The valve outputs as the head sees them.
struct DrillValves {
    bool fastDown = false;
    bool slowDown = false;
    bool fastUp = false;
    bool slowUp = false;
    bool feedPause = false;  // the feed-interrupt output holds the descent
};

// A pneumatic feed: a down valve wins over an up valve (the drill cycle leaves the up valves on
// between holes and lowers against them), fast wins over slow.
class DrillHead {
public:
    explicit DrillHead(const SimDrillHead& geometry) : geometry_(geometry) {}

    void Step(double dt, const DrillValves& valves);

    double Height() const { return height_; }  // mm below the top of the stroke
    bool AtTop() const { return height_ <= geometry_.topSwitchBelow; }
    bool AtSlowPoint() const { return height_ >= geometry_.slowPoint; }
    bool AtBottom() const { return height_ >= geometry_.bottom; }
    // Raised when the bit reaches the bottom of the hole; dropped when the next descent begins.
    bool HoleDone() const { return holeDone_; }

private:
    SimDrillHead geometry_;
    double height_ = 0;
    bool holeDone_ = false;
};

} // namespace vantor
