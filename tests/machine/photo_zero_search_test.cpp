// The photoelectric zero search on the simulated machine: both directions, the check, and a
// sensor that never sees the plate.
#include "machine/go_zero_thread.h"
#include "sim_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

// The plate covers 100..600 mm in X and 80..500 mm in Y (100 pulses per mm, physical positions
// equal the card's counters since nothing homes here). The machine point (150, 120) mm lies on
// the plate; searches run at 2000 pulses/s and stop within a few pulses of the edge. ZeroWorkX
// is 5 mm and ZeroWorkY 0, so the found edge is work (500, 0) pulses.
constexpr SimPlate kPlate{10000, 60000, 8000, 50000};

MachineParams SearchParams()
{
    MachineParams params = TestParams();
    params.ZeroMachineX = 150;
    params.ZeroMachineY = 120;
    params.ZeroSearchMaxX = 80;
    params.ZeroSearchMaxY = 60;
    params.ZeroWorkX = 5;
    params.ZeroWorkY = 0;
    params.PhotoZeroOn = 0;
    params.CalibDistX = 10;
    params.CalibDistY = 10;
    return params;
}

struct Point {
    double x;
    double y;
};

struct SearchCase {
    std::string name;
    double searchMaxX;
    double searchMaxY;
    bool sensorActiveOffPlate;
    int photoZeroOn;
    double calibDistX;
    std::vector<Point> checkPoints;  // where the table rested for the sensor check
    Point end;
    Point workOrigin;
    Point workAtEnd;  // exact work coordinates (pulses) where the table stops
};

class PhotoZeroSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PhotoZeroSearch, FindsThePlateCornerAndSetsTheWorkOrigin)
{
    const SearchCase& c = GetParam();
    MachineParams params = SearchParams();
    params.ZeroSearchMaxX = c.searchMaxX;
    params.ZeroSearchMaxY = c.searchMaxY;
    params.PhotoZeroOn = c.photoZeroOn;
    params.CalibDistX = c.calibDistX;
    SimMachine m(params, {}, kPlate);
    if (c.sensorActiveOffPlate) {
        m.machine.Advanced.InputLevelMask ^= 0x4;  // the sensor's port 3 read inverted
    }
    MachineState& s = m.machine.State;
    s.MonitorOn.store(false);
    s.PhotoZeroRequest.store(true);

    CGoZeroThread worker(m.machine);
    // The check reads the sensor after holding the table still for 200 ms inside one pass,
    // which starts where the table stands; nothing else sleeps that long.
    std::vector<Point> rests;
    m.lockstep.Add([&] {
        const std::int64_t before = m.clock.NowUs();
        const Point at{m.Physical(1), m.Physical(2)};
        worker.Pass();
        if (m.clock.NowUs() - before >= 150000) {
            rests.push_back(at);
        }
    });
    ASSERT_TRUE(m.lockstep.RunUntil([&] { return worker.Finished(); }, 60000));

    ASSERT_EQ(rests.size(), c.checkPoints.size());
    for (std::size_t i = 0; i < rests.size(); ++i) {
        EXPECT_NEAR(rests[i].x, c.checkPoints[i].x, 10) << "check point " << i;
        EXPECT_NEAR(rests[i].y, c.checkPoints[i].y, 10) << "check point " << i;
    }
    EXPECT_NEAR(m.Physical(1), c.end.x, 10);
    EXPECT_NEAR(m.Physical(2), c.end.y, 10);
    EXPECT_NEAR(s.WorkOriginX.load(), c.workOrigin.x, 10);
    EXPECT_NEAR(s.WorkOriginY.load(), c.workOrigin.y, 10);
    EXPECT_EQ(m.card.GetPos(1) - s.WorkOriginX.load(), c.workAtEnd.x);
    EXPECT_EQ(m.card.GetPos(2) - s.WorkOriginY.load(), c.workAtEnd.y);
    EXPECT_TRUE(m.card.OutputOn(OutputFunction::ClampClose));
    EXPECT_FALSE(s.PhotoZeroRequest.load());
    EXPECT_FALSE(s.HomingRunning.load());
    EXPECT_TRUE(s.MonitorOn.load());
    EXPECT_FALSE(s.HomedX.load()) << "the search homes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    DirectionsAndCheck, PhotoZeroSearch,
    ::testing::Values(
        SearchCase{"TowardsLargerXAndYWithoutCheck", 80, 60, false, 0, 10, {}, {10004, 8004}, {9504, 8004}, {500, 0}},
        SearchCase{"CheckSeesThePlateInsideBothEdges", 80, 60, false, 1, 10,
                   {{11004, 8004}, {10004, 9004}}, {10004, 8004}, {9504, 8004}, {500, 0}},
        SearchCase{"CheckFailsBeyondThePlateAndStaysThere", 80, 60, false, 1, 600,
                   {{70004, 8004}}, {70004, 8004}, {9504, 8004}, {60500, 0}},
        // A sensor read inverted finds the same corner searching from the machine point
        // towards smaller coordinates.
        SearchCase{"TowardsSmallerXAndYWithSensorInverted", -80, -60, true, 0, 10, {}, {9996, 7996}, {9496, 7996}, {500, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(PhotoZeroSearchAbort, ASensorThatNeverSeesThePlateSearchesUntilPaused)
{
    SimMachine m(SearchParams(), {}, std::nullopt);
    MachineState& s = m.machine.State;
    s.MonitorOn.store(false);
    s.PhotoZeroRequest.store(true);
    CGoZeroThread worker(m.machine);
    int reversals = 0;
    double lastVelocity = 0;
    m.lockstep.Add([&] {
        worker.Pass();
        const double v = m.card.Velocity(1);
        if (v != 0 && lastVelocity != 0 && (v > 0) != (lastVelocity > 0)) {
            ++reversals;
        }
        if (v != 0) {
            lastVelocity = v;
        }
    });
    m.lockstep.RunForMs(30000);
    ASSERT_FALSE(worker.Finished());
    EXPECT_GE(reversals, 4) << "searched, went back and searched again";
    EXPECT_TRUE(s.HomingRunning.load());

    m.card.Press(InputFunction::PauseButton);
    ASSERT_TRUE(m.lockstep.RunUntil([&] { return worker.Finished(); }, 20));
    m.lockstep.RunForMs(100);
    EXPECT_FALSE(s.HomingRunning.load());
    EXPECT_FALSE(s.PhotoZeroRequest.load());
    EXPECT_TRUE(s.MonitorOn.load());
    EXPECT_EQ(s.Mode.load(), 0);
    EXPECT_EQ(m.card.Velocity(1), 0);
}

} // namespace
} // namespace vantor
