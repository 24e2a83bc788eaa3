// The physical timings of the machine the executor drives: the drill head's stroke and rates, the
// clamps' and hold-down's travel. The parameter files do not hold them; the machine's build does.
#pragma once

#include <cstdint>

namespace vantor {

struct SimMachineConfig;

struct MachineTimings {
    // The drill head: heights of the bit's tip in mm above the plate surface, rates in mm/s.
    double headTop = 30;
    double headTopSwitchBand = 0.5;  // "at top" is made within this of the top
    double headSlowPoint = 3;
    double headBottom = -8;
    double headFastRate = 200;
    double headSlowRate = 20;
    // Pneumatics: ms from one end position to the other.
    double clampTravelMs = 300;
    double holdDownTravelMs = 300;
};

// The timings of the simulated machine as it is built from the same configuration.
MachineTimings TimingsOf(const SimMachineConfig& machine);

// The feed interrupt as the executor times it on the whole-millisecond machining clock: the feed
// runs `feedMs`, then holds `pauseMs`, and so on. `pauseMs` 0: the feed never stops.
struct FeedInterrupt {
    double feedMs = 0;
    double pauseMs = 0;
};

FeedInterrupt FeedInterruptOf(std::int32_t drillTimeMs, std::int32_t drillPauseMs);

// Milliseconds a descent needing `feedMs` of feeding takes with the interrupt's holds.
double InterruptedFeedMs(double feedMs, const FeedInterrupt& interrupt);

} // namespace vantor
