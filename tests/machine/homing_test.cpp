// Homing on the simulated machine in virtual time: each axis, both together, origin on the card
// or on a general input, aborts by pause and stops from outside.
#include "machine/go_zero_runner.h"
#include "machine/go_zero_thread.h"
#include "sim_machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace vantor {
namespace {

// The four flags after the name configure the request, and the rest is compared once the worker
// has finished. Physical positions are in pulses and do not follow the card's counter when it is
// zeroed, so they can show where the new zero lies while the counter itself reads 0.
struct HomingCase {
    std::string name;
    bool xEnabled;
    bool yEnabled;
    bool together;
    bool originOnInputs;
    bool homedX;
    bool homedY;
    bool axesMovedAtOnce;
    double physicalZeroX;  // where the machine's new 0 lies on the axis; 20000 = never moved
    double physicalZeroY;
};

class Homing : public ::testing::TestWithParam<HomingCase> {};

// No thread runs here. The lockstep calls the worker's Pass as virtual time advances, so each row
// gives the same result on a slow or a fast computer.
TEST_P(Homing, DrivesTheEnabledAxesToTheirOriginAndMakesThatPointZero)
{
    const HomingCase& c = GetParam();
    MachineParams params = TestParams();
    params.XHomeEnabled = c.xEnabled;
    params.YHomeEnabled = c.yEnabled;
    // Ports 4 and 5 become the masks 0x8 and 0x10. With these entries set the origin comes from
    // the general inputs, and the expected zero moves from 500 to 400.
    if (c.originOnInputs) {
        params.InputMask[static_cast<std::size_t>(InputFunction::OriginX)] = InputPortMask(4);
        params.InputMask[static_cast<std::size_t>(InputFunction::OriginY)] = InputPortMask(5);
    }
    AdvancedSettings advanced;
    advanced.HomeXYTogether = c.together;
    SimMachine m(params, advanced);
    // Both values are set to the opposite of what the end of the test expects, so the final checks
    // show that the worker itself turned the monitor back on and reset the mode.
    m.machine.State.MonitorOn.store(false);
    m.machine.State.Mode.store(101);

    CGoZeroThread worker(m.machine);
    bool movedAtOnce = false;
    // The overlap has to be caught while it happens: by the time the worker has finished, both
    // axes stand still. The flag latches, so one pass with both velocities non-zero is enough.
    m.lockstep.Add([&] {
        worker.Pass();
        movedAtOnce = movedAtOnce || (m.card.Velocity(1) != 0 && m.card.Velocity(2) != 0);
    });
    ASSERT_TRUE(m.lockstep.RunUntil([&] { return worker.Finished(); }, 30000));

    const MachineState& s = m.machine.State;
    EXPECT_EQ(s.HomedX.load(), c.homedX);
    EXPECT_EQ(s.HomedY.load(), c.homedY);
    EXPECT_EQ(movedAtOnce, c.axesMovedAtOnce);
    EXPECT_NEAR(m.Physical(1), c.physicalZeroX, 15);
    EXPECT_NEAR(m.Physical(2), c.physicalZeroY, 15);
    // The counters are compared for a homed axis alone; an axis that was left out has no new zero
    // to show.
    if (c.homedX) {
        EXPECT_EQ(m.card.GetPos(1), 0);
        EXPECT_EQ(s.MachinePosX.load(), 0);
    }
    if (c.homedY) {
        EXPECT_EQ(m.card.GetPos(2), 0);
        EXPECT_EQ(s.MachinePosY.load(), 0);
    }
    EXPECT_FALSE(s.HomingRunning.load());
    EXPECT_TRUE(s.MonitorOn.load());
    EXPECT_EQ(s.Mode.load(), 0);
}

// A card origin latches where the switch is met (physical 0), so zero lies 5 mm (500 pulses)
// beyond it. An origin on a general input is stopped by the program; the axis comes to rest
// about 100 pulses into the switch and zero lies 500 pulses beyond that point.
INSTANTIATE_TEST_SUITE_P(
    EachAxisAndBoth, Homing,
    ::testing::Values(
        HomingCase{"XAloneOnCardOrigin", true, false, false, false, true, false, false, 500, 20000},
        HomingCase{"YAloneOnCardOrigin", false, true, false, false, false, true, false, 20000, 500},
        HomingCase{"BothInTurn", true, true, false, false, true, true, false, 500, 500},
        HomingCase{"BothTogether", true, true, true, false, true, true, true, 500, 500},
        HomingCase{"TogetherWithYDisabledHomesXAlone", true, false, true, false, true, false, false, 500, 20000},
        HomingCase{"XAloneOnGeneralInput", true, false, false, true, true, false, false, 400, 20000},
        HomingCase{"BothTogetherOnGeneralInputs", true, true, true, true, true, true, true, 400, 400},
        HomingCase{"NeitherEnabledMovesNothing", false, false, false, false, false, false, false, 20000, 20000}),
    [](const auto& info) { return info.param.name; });

// The input is pressed while X is still far from its origin. The abort must go through the same
// end steps as a full homing, with the running flag down and the monitor on, yet leave both homed
// flags false.
TEST(HomingAbort, PauseEndsTheRequestWithoutMarkingTheAxisHomed)
{
    struct Row {
        std::string name;
        bool together;
        InputFunction input;
    };
    const Row rows[] = {
        {"PauseInTurn", false, InputFunction::PauseButton},
        {"EmergencyStopInTurn", false, InputFunction::EmergencyStop},
        {"PauseTogether", true, InputFunction::PauseButton},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AdvancedSettings advanced;
        advanced.HomeXYTogether = row.together;
        SimMachine m(TestParams(), advanced);
        m.machine.State.MonitorOn.store(false);
        CGoZeroThread worker(m.machine);
        m.lockstep.Add([&] { worker.Pass(); });
        // From 20000, half a second at 10000 pulses/s covers about 5000 pulses, which gives the
        // 15000 expected below. The tolerance of 200 leaves room for the acceleration and braking
        // ramps.
        m.lockstep.RunForMs(500);  // X runs at 10000 pulses/s towards its origin
        ASSERT_FALSE(worker.Finished());
        m.card.Press(row.input);
        ASSERT_TRUE(m.lockstep.RunUntil([&] { return worker.Finished(); }, 50));
        // The worker may finish while the axis is still braking, so the velocity is read after
        // some further time.
        m.lockstep.RunForMs(100);

        const MachineState& s = m.machine.State;
        EXPECT_FALSE(s.HomedX.load());
        EXPECT_FALSE(s.HomedY.load());
        EXPECT_FALSE(s.HomingRunning.load());
        EXPECT_TRUE(s.MonitorOn.load());
        EXPECT_EQ(m.card.Velocity(1), 0);
        EXPECT_NEAR(m.Physical(1), 15000, 200) << "stopped on the way, not at the origin";
    }
}

TEST(HomingThreaded, AStopperEndsTheWorkerThroughItsEndSteps)
{
    SimMachine m;
    m.machine.State.CardInitWord.store(1);  // the origin loop then sleeps, moving virtual time
    m.machine.State.MonitorOn.store(false);
    m.card.StickAxisSwitch(1, Card::kOrigin, false);  // X never finds its origin
    GoZeroRunner runner(m.machine);
    ASSERT_TRUE(runner.Start());
    EXPECT_FALSE(runner.Start()) << "one request at a time";
    // Real time is spent here while the worker's own sleeps advance the virtual clock. The loop
    // ends at 100 ms of virtual time, which is why the worker must be in a state where it sleeps.
    while (m.clock.NowUs() < 100000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runner.Stop();

    const MachineState& s = m.machine.State;
    EXPECT_FALSE(s.HomingRunning.load());
    EXPECT_TRUE(s.MonitorOn.load());
    EXPECT_FALSE(s.HomedX.load());
    // With the worker gone, this thread alone moves the clock, so a sleep of 100 ms must add
    // exactly 100000 µs. A worker still sleeping would add time of its own.
    const std::int64_t stoppedAt = m.clock.NowUs();
    m.clock.SleepMs(100);
    EXPECT_EQ(m.card.Velocity(1), 0) << "the axis was decelerated";
    EXPECT_LT(m.Physical(1), 20000);
    EXPECT_EQ(m.clock.NowUs(), stoppedAt + 100000) << "nothing runs after the stop";
}

TEST(HomingThreaded, AStopBeforeTheFirstPassStillEndsTheRequest)
{
    // Stop follows Start without a wait, so the worker may not have made a pass yet. The running
    // flag must fall all the same, and the second Start succeeds only if Stop has released the
    // first request.
    SimMachine m;
    m.machine.State.CardInitWord.store(1);
    m.card.StickAxisSwitch(1, Card::kOrigin, false);
    GoZeroRunner runner(m.machine);
    ASSERT_TRUE(runner.Start());
    runner.Stop();
    EXPECT_FALSE(m.machine.State.HomingRunning.load());
    EXPECT_FALSE(m.machine.State.HomedX.load());
    ASSERT_TRUE(runner.Start()) << "a new request may follow";
    runner.Stop();
}

} // namespace
} // namespace vantor
