// The simulated drilling unit: valves move it; its position switches and end-of-cycle signal follow.
#pragma once

#include "sim/sim_config.h"

#include <cstdint>

namespace vantor {

// The valve outputs as the head sees them.
struct DrillValves {
    bool fastDown = false;
    bool slowDown = false;
    bool fastUp = false;
    bool slowUp = false;
    bool feedPause = false;  // the feed-interrupt output holds the descent
};

// A pneumatic-hydraulic feed unit, as drilling machines of this kind carry:
// - a double-acting cylinder on closed-centre valves: with no valve open the head holds where it
//   stands (it neither falls nor springs back), so a drill stopped on its way up stays there;
// - a down valve wins over the up valves (the piston side has the larger area): the drill cycle
//   leaves the up valves on between holes and lowers against them; fast wins over slow;
// - the feed interrupt holds a descent (the feed's stop valve); it does not hold a rise;
// - three switches: "at top" within `topSwitchBand` of the retracted end, the "slow point" cam
//   from `slowPoint` above the plate down to the bottom, "at bottom" at the end of the feed;
// - the end-of-cycle signal is made once the bit, having reached the bottom, is back at the slow
//   point on its way up, i.e. clear of the plate; it drops when the head next moves down.
// A hole is drilled when the bit reaches the bottom having been above the plate surface since the
// last hole: pulling the bit half out and feeding again drills nothing new.
class DrillHead {
public:
    explicit DrillHead(const SimDrillHead& geometry);

    // Moves the head dt seconds under the valves; true when the bit reached the bottom of a new hole.
    bool Step(double dt, const DrillValves& valves);
    // Microseconds until the next switch, end-of-cycle, plate-surface or end-of-stroke event under
    // these valves (at least 1); -1 while the head stands.
    std::int64_t UsToNextEvent(const DrillValves& valves) const;
    // Signed speed in mm/s (negative down) under these valves, 0 at an end of the stroke.
    double Velocity(const DrillValves& valves) const;

    double Height() const { return height_; }  // mm of the bit's tip above the plate surface
    bool AtTop() const { return height_ >= geometry_.top - geometry_.topSwitchBand; }
    bool AtSlowPoint() const { return height_ <= geometry_.slowPoint; }
    bool AtBottom() const { return height_ <= geometry_.bottom; }
    bool InPlate() const { return height_ < 0; }
    bool CycleDone() const { return cycleDone_; }

private:
    SimDrillHead geometry_;
    double height_;
    bool armed_ = true;         // the bit was above the plate since the last hole
    bool bottomSeen_ = false;   // the bottom was reached and the cycle has not ended since
    bool cycleDone_ = false;
};

} // namespace vantor
