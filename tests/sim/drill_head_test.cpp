// The drilling unit's model: how its valves move it, where its switches and end-of-cycle signal
// come, when a hole counts as drilled.
#include "sim/drill_head.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// Valve words of the drill cycle.
constexpr DrillValves kNone{};
constexpr DrillValves kFastDown{true, false, false, false, false};
constexpr DrillValves kSlowDown{false, true, false, false, false};
constexpr DrillValves kHeldFeed{false, true, false, false, true};
constexpr DrillValves kUp{false, false, true, true, false};
constexpr DrillValves kSlowUp{false, false, false, true, false};
constexpr DrillValves kDownAgainstUp{true, false, true, true, false};
constexpr DrillValves kUpWhileHeld{false, false, true, true, true};

struct Phase {
    DrillValves valves;
    int ms;
};

struct HeadCase {
    std::string name;
    std::vector<Phase> phases;
    double height;  // mm above the plate at the end
    bool top, slowPoint, bottom, cycleDone;
    int holes;
};

// Plays the phases in 1 ms steps; the geometry is the default: top 30 mm above the plate, slow
// point 3 mm above, bottom 8 mm in the plate, 200 mm/s fast and 20 mm/s slow.
TEST(DrillHeadModel, ValvesMoveTheHeadAndTheSignalsFollow)
{
    const HeadCase cases[] = {
        {"at rest at the top after power-on", {}, 30, true, false, false, false, 0},
        {"fast descent passes the slow point after 135 ms", {{kFastDown, 136}}, 2.8, false, true, false, false, 0},
        {"slow feed to the bottom drills a hole", {{kFastDown, 136}, {kSlowDown, 560}}, -8, false, true, true, false, 1},
        {"rising out of the hole is not yet the end of the cycle",
         {{kFastDown, 136}, {kSlowDown, 560}, {kUp, 54}}, 2.8, false, true, false, false, 1},
        {"past the slow point on the way up the cycle is done",
         {{kFastDown, 136}, {kSlowDown, 560}, {kUp, 56}}, 3.2, false, false, false, true, 1},
        {"the end of the cycle holds up to the top",
         {{kFastDown, 136}, {kSlowDown, 560}, {kUp, 300}}, 30, true, false, false, true, 1},
        {"with no valve open the head holds where it stands", {{kFastDown, 50}, {kNone, 1000}}, 20, false, false, false, false, 0},
        {"down wins over the up valves", {{kDownAgainstUp, 50}}, 20, false, false, false, false, 0},
        {"the feed interrupt holds a descent", {{kSlowDown, 100}, {kHeldFeed, 500}}, 28, false, false, false, false, 0},
        {"the feed interrupt does not hold a rise", {{kFastDown, 100}, {kUpWhileHeld, 50}}, 20, false, false, false, false, 0},
        {"slow rise", {{kFastDown, 100}, {kSlowUp, 100}}, 12, false, false, false, false, 0},
        {"feeding again without leaving the plate drills nothing new",
         {{kFastDown, 136}, {kSlowDown, 560}, {kUp, 20}, {kSlowDown, 250}}, -8, false, true, true, false, 1},
        {"pulled clear of the plate and fed again, the bit drills a second hole",
         {{kFastDown, 136}, {kSlowDown, 560}, {kUp, 45}, {kSlowDown, 500}}, -8, false, true, true, false, 2},
        {"a new descent drops the end of the cycle",
         {{kFastDown, 136}, {kSlowDown, 560}, {kUp, 300}, {kFastDown, 1}}, 29.8, true, false, false, false, 1},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrillHead head{SimDrillHead{}};
        int holes = 0;
        for (const Phase& phase : c.phases)
            for (int ms = 0; ms < phase.ms; ++ms)
                holes += head.Step(0.001, phase.valves) ? 1 : 0;
        EXPECT_NEAR(head.Height(), c.height, 1e-9);
        EXPECT_EQ(head.AtTop(), c.top);
        EXPECT_EQ(head.AtSlowPoint(), c.slowPoint);
        EXPECT_EQ(head.AtBottom(), c.bottom);
        EXPECT_EQ(head.CycleDone(), c.cycleDone);
        EXPECT_EQ(holes, c.holes);
    }
}

struct EventCase {
    std::string name;
    std::vector<Phase> before;
    DrillValves valves;
    std::int64_t us;  // to the next event
};

// One step of exactly that length meets the next switch, so a machine standing still but for its
// head crosses the stroke in a few steps and misses no signal.
TEST(DrillHeadModel, TheNextEventIsTheNextSwitchOrEndOfTheStroke)
{
    const EventCase cases[] = {
        {"fast down from the top leaves the top switch's band", {}, kFastDown, 2500},
        {"then meets the slow point", {{kFastDown, 10}}, kFastDown, 125000},
        {"slow feed meets the plate surface", {{kFastDown, 136}}, kSlowDown, 140000},
        {"then the bottom", {{kFastDown, 136}, {kSlowDown, 150}}, kSlowDown, 390000},
        {"rising from the bottom leaves it at once", {{kFastDown, 136}, {kSlowDown, 560}}, kUp, 1},
        {"rising in the plate meets its surface", {{kFastDown, 136}, {kSlowDown, 560}, {kSlowUp, 100}}, kSlowUp, 300000},
        {"a held feed stands", {{kFastDown, 50}}, kHeldFeed, -1},
        {"no valve, no motion", {{kFastDown, 50}}, kNone, -1},
        {"at the top the up valves move nothing", {}, kUp, -1},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrillHead head{SimDrillHead{}};
        for (const Phase& phase : c.before)
            for (int ms = 0; ms < phase.ms; ++ms)
                head.Step(0.001, phase.valves);
        // Within a microsecond: the heights are sums of millisecond steps.
        EXPECT_NEAR(static_cast<double>(head.UsToNextEvent(c.valves)), static_cast<double>(c.us), 1.0);
    }
}

} // namespace
} // namespace vantor
