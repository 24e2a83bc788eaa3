// The physical timings of the machine the executor drives.
#include "app/machine_timings.h"

#include "sim/sim_config.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {

MachineTimings TimingsOf(const SimMachineConfig& machine)
{
    MachineTimings timings;
    timings.headTop = machine.head.top;
    timings.headTopSwitchBand = machine.head.topSwitchBand;
    timings.headSlowPoint = machine.head.slowPoint;
    timings.headBottom = machine.head.bottom;
    timings.headFastRate = machine.head.fastRate;
    timings.headSlowRate = machine.head.slowRate;
    timings.clampTravelMs = static_cast<double>(machine.clampDelayUs) / 1000.0;
    timings.holdDownTravelMs = static_cast<double>(machine.holdDownDelayUs) / 1000.0;
    return timings;
}

// The executor sets the hold on the first whole millisecond strictly after DrillTimeMs and
// strictly before DrillTimeMs + DrillPauseMs, and releases it (restarting the count) on the first
// one strictly after their sum: so the feed lasts DrillTimeMs + 1 and the hold DrillPauseMs, and a
// hold shorter than 2 ms never happens at all.
FeedInterrupt FeedInterruptOf(std::int32_t drillTimeMs, std::int32_t drillPauseMs)
{
    const std::int64_t feedEnd = drillTimeMs;
    const std::int64_t holdEnd = feedEnd + drillPauseMs;
    if (holdEnd + 1 <= 0)
        return FeedInterrupt{0, 0};
    const std::int64_t holdFrom = std::max<std::int64_t>(0, feedEnd + 1);
    if (holdFrom >= holdEnd)
        return FeedInterrupt{0, 0};
    return FeedInterrupt{static_cast<double>(holdFrom), static_cast<double>(holdEnd + 1 - holdFrom)};
}

double InterruptedFeedMs(double feedMs, const FeedInterrupt& interrupt)
{
    if (feedMs <= 0 || interrupt.pauseMs <= 0)
        return std::max(0.0, feedMs);
    if (interrupt.feedMs <= 0)
        return std::numeric_limits<double>::infinity();  // held from the first millisecond on
    const double holds = std::ceil(feedMs / interrupt.feedMs) - 1;
    return feedMs + holds * interrupt.pauseMs;
}

} // namespace vantor
