// The simulated axes: ramps, exact arrival, coordinated lines, stops, limits, homing latch, alarm.
#include "sim/simulated_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantor {
namespace {

// Checks how SimulatedCard moves its axes by playing simulated time and comparing positions,
// velocities and status bits with values worked out by hand. A test builds a card whose axes stand
// at 20000 pulses, issues a move, calls Advance with microseconds and reads the card back. GetPos
// reads the counter, which SetPos can shift, while PhysicalPosition stays with the machine; limits
// and origin are placed by the physical position. Table-driven tests make their card inside the
// loop, so no motion, stuck switch or alarm carries over into the next case.
constexpr int kX = 1;
constexpr int kY = 2;

// Plays the machine in 1 ms steps until the axis stands; returns the milliseconds it took.
int RunUntilStill(SimulatedCard& card, int axis, int limitMs = 60000)
{
    int ms = 0;
    // The status is read before each step, so an axis already standing gives 0. The limit keeps a
    // move that never ends from hanging the test: the loop gives up and returns limitMs, and the
    // caller's own checks must notice.
    while ((card.GetAxisStatus(axis) & Card::kMoving) && ms < limitMs) {
        card.Advance(1000);
        ++ms;
    }
    return ms;
}

// Targets are absolute counter values, so from 20000 a target of 10000 is a move of 10 000 pulses
// backwards. Both time bounds are inclusive.
struct TMoveCase {
    std::string name;
    std::int32_t target;
    double speed;
    double acceleration;
    int minMs;  // ramp up, cruise and ramp down of the ideal trapezoid, with a few ms of slack
    int maxMs;
};

TEST(SimAxisMotion, TMoveArrivesExactlyOnItsTargetInTrapezoidTime)
{
    // Each long ramp covers 10 000² / (2 x 100 000) = 500 pulses, leaving 9000 to cruise. The
    // triangle peaks near sqrt(400 x 100 000) = 6325 p/s. Without acceleration there is no ramp at
    // all: 5000 pulses at 5000 p/s take 1000 ms.
    const TMoveCase cases[] = {
        // 10 000 pulses at 10 000 p/s, 100 000 p/s²: 0.1 s up, 0.9 s cruise, 0.1 s down.
        {"long move cruises", 30000, 10000, 100000, 1095, 1115},
        // 400 pulses never reach 10 000 p/s: a triangle of 2 x sqrt(400/100000) = 0.126 s.
        {"short move is a triangle", 20400, 10000, 100000, 122, 135},
        {"negative direction", 10000, 10000, 100000, 1095, 1115},
        {"one pulse", 20001, 10000, 100000, 1, 5},
        {"zero acceleration jumps to speed", 25000, 5000, 0, 999, 1002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card;
        card.TMove(kX, c.speed, c.acceleration, c.target);
        const int ms = RunUntilStill(card, kX);
        EXPECT_EQ(card.GetPos(kX), c.target);
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs);
        EXPECT_EQ(card.GetPos(kY), 20000) << "the other axis stays";
    }
}

TEST(SimAxisMotion, TMoveNeverExceedsItsSpeed)
{
    SimulatedCard card;
    card.TMove(kX, 8000, 50000, 40000);
    double fastest = 0;
    // The move lasts about 2.66 s: 0.16 s for each ramp of 640 pulses and 2.34 s for the 18 720
    // between. The 3000 samples therefore see it whole, including the ramp down.
    for (int ms = 0; ms < 3000; ++ms) {
        card.Advance(1000);
        fastest = std::max(fastest, std::abs(card.Velocity(kX)));
    }
    // Equality works both ways: the axis must reach the requested speed as well as not pass it.
    EXPECT_DOUBLE_EQ(fastest, 8000);
    EXPECT_EQ(card.GetPos(kX), 40000);
}

TEST(SimAxisMotion, LineMoveBringsBothAxesInTogether)
{
    SimulatedCard card;
    // After the two targets come start speed, path speed and acceleration. The speed holds along
    // the path, not per axis, so the line takes as long as a single-axis move of 10 000 pulses:
    // 1.1 s.
    card.LineMove(kX, 26000, kY, 28000, 0, 10000, 100000);  // 6000 by 8000: a 10 000 pulse path
    int xArrived = -1;
    int yArrived = -1;
    for (int ms = 1; ms <= 3000; ++ms) {
        card.Advance(1000);
        // The -1 marks an axis as not yet arrived, so only the first still millisecond is kept.
        if (xArrived < 0 && !(card.GetAxisStatus(kX) & Card::kMoving)) {
            xArrived = ms;
        }
        if (yArrived < 0 && !(card.GetAxisStatus(kY) & Card::kMoving)) {
            yArrived = ms;
        }
        if (ms == 600) {
            // Halfway through the cruise both axes have covered the same share of their travel.
            EXPECT_NEAR((card.GetPos(kX) - 20000) / 6000.0, (card.GetPos(kY) - 20000) / 8000.0, 0.001);
        }
    }
    EXPECT_EQ(card.GetPos(kX), 26000);
    EXPECT_EQ(card.GetPos(kY), 28000);
    EXPECT_EQ(xArrived, yArrived);
    EXPECT_NEAR(xArrived, 1100, 10);
}

TEST(SimAxisMotion, LineMoveWithStartSpeedStartsAtThatSpeed)
{
    SimulatedCard card;
    // Y's target is where it already stands, so the path lies along X alone and the path speed is
    // X's speed.
    card.LineMove(kX, 30000, kY, 20000, 2000, 10000, 100000);
    card.Advance(1000);
    // One millisecond of ramp adds 100 000 x 0.001 = 100 p/s to the starting 2000.
    EXPECT_NEAR(card.Velocity(kX), 2100, 1);
    EXPECT_EQ(card.Velocity(kY), 0);
}

struct StopCase {
    std::string name;
    bool sudden;
    double expectedTravelAfterStop;  // v² / 2a for a ramp, nothing for a sudden stop
};

TEST(SimAxisMotion, StopsRampDownOrHaltAtOnce)
{
    const StopCase cases[] = {
        {"DecelStop ramps down over v^2/2a", false, 500},
        {"SuddenStop halts where it is", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card;
        card.VMove(kX, 10000, 100000, +1);
        card.Advance(500000);
        // The expected 500 pulses hold only for a stop from full speed, so the case is abandoned
        // if the axis is not there. The ramp up takes 100 ms of the 500 played.
        ASSERT_DOUBLE_EQ(card.Velocity(kX), 10000);
        const double at = card.PhysicalPosition(kX);
        if (c.sudden) {
            card.SuddenStop(kX);
        } else {
            card.DecelStop(kX);
        }
        RunUntilStill(card, kX);
        EXPECT_NEAR(card.PhysicalPosition(kX) - at, c.expectedTravelAfterStop, 10);
    }
}

TEST(SimAxisMotion, DecelStopOfOneLineAxisRampsTheWholeLine)
{
    SimulatedCard card;
    card.LineMove(kX, 60000, kY, 60000, 0, 10000, 100000);
    card.Advance(500000);
    card.DecelStop(kY);
    // The stop was asked of Y but the wait is on X, which shows that X stops with it.
    RunUntilStill(card, kX);
    // Both axes have the same travel to go, so staying on the line means equal distances at every
    // point, the stop included.
    EXPECT_EQ(card.GetPos(kX) - 20000, card.GetPos(kY) - 20000);
    EXPECT_LT(card.GetPos(kX), 60000);
    EXPECT_FALSE(card.GetAxisStatus(kY) & Card::kMoving);
}

// Speeds carry the sign of the motion: a move in the negative direction is slowed from -10000 to
// -1000, not to +1000.
struct ChangeSpeedCase {
    std::string name;
    int direction;
    double newSpeed;
    double expectedVelocity;
};

TEST(SimAxisMotion, ChangeSpeedRampsARunningMoveToTheNewSpeed)
{
    const ChangeSpeedCase cases[] = {
        {"VMove negative slows with a negative speed", -1, -1000, -1000},
        {"VMove positive speeds up", +1, 15000, 15000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card;
        card.SetPos(kX, 50000);
        card.VMove(kX, 10000, 100000, c.direction);
        card.Advance(200000);
        card.ChangeSpeed(kX, c.newSpeed, 100000);
        // After 20 ms the ramp has changed the speed by 2000 p/s, to -8000 or 12000. The full
        // changes need 90 ms and 50 ms, so the further 100 ms below completes both.
        card.Advance(20000);
        EXPECT_NE(card.Velocity(kX), c.expectedVelocity) << "the change is a ramp, not a jump";
        card.Advance(100000);
        EXPECT_DOUBLE_EQ(card.Velocity(kX), c.expectedVelocity);
    }
}

TEST(SimAxisMotion, ChangeSpeedOnATMoveStillArrivesExactly)
{
    SimulatedCard card;
    card.TMove(kX, 10000, 100000, 40000);
    card.Advance(300000);
    // By now the axis is near 22500 at full speed. Slowing to 2000 p/s takes 80 ms, well inside
    // the 200 ms played next, and leaves over 16 000 pulses to go.
    card.ChangeSpeed(kX, 2000, 100000);
    card.Advance(200000);
    EXPECT_DOUBLE_EQ(card.Velocity(kX), 2000);
    RunUntilStill(card, kX);
    EXPECT_EQ(card.GetPos(kX), 40000);
}

TEST(SimAxisMotion, SetPosRedefinesTheCounterNotTheMachine)
{
    SimulatedCard card;
    card.SetPos(kX, 0);
    // The target is read against the new counter: 1000 pulses from 0, which is physical 20000 to
    // 21000.
    card.TMove(kX, 10000, 100000, 1000);
    RunUntilStill(card, kX);
    EXPECT_EQ(card.GetPos(kX), 1000);
    EXPECT_DOUBLE_EQ(card.PhysicalPosition(kX), 21000);
}

struct LimitCase {
    std::string name;
    int direction;
    double expectedStop;  // physical position
    std::uint32_t expectedBit;
};

TEST(SimAxisLimits, AMoveIntoAHardLimitStopsAtTheSwitch)
{
    const LimitCase cases[] = {
        {"positive limit", +1, 120000, Card::kPositiveLimit},
        {"negative limit", -1, -3000, Card::kNegativeLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card;
        card.VMove(kX, 50000, 200000, c.direction);
        RunUntilStill(card, kX, 10000);
        // Exact equality: the axis stands on the switch itself, although at 50 000 p/s one 1 ms
        // step covers 50 pulses.
        EXPECT_DOUBLE_EQ(card.PhysicalPosition(kX), c.expectedStop);
        // The whole word is compared, so the moving bit must be clear and no other switch may
        // show.
        EXPECT_EQ(card.GetAxisStatus(kX), c.expectedBit);
        // Into the limit again: refused on the spot; away from it: free.
        card.TMove(kX, 10000, 100000, card.GetPos(kX) + 1000 * c.direction);
        card.Advance(50000);
        EXPECT_DOUBLE_EQ(card.PhysicalPosition(kX), c.expectedStop);
        card.TMove(kX, 10000, 100000, card.GetPos(kX) - 1000 * c.direction);
        RunUntilStill(card, kX);
        EXPECT_DOUBLE_EQ(card.PhysicalPosition(kX), c.expectedStop - 1000 * c.direction);
        EXPECT_EQ(card.GetAxisStatus(kX), 0u);
    }
}

TEST(SimAxisLimits, ALineMoveIntoALimitStopsBothAxes)
{
    SimulatedCard card;
    card.LineMove(kX, 200000, kY, 200000, 0, 20000, 100000);
    // The limit is met by X, yet the wait is on Y, so Y must be stopped by X's switch.
    RunUntilStill(card, kY, 20000);
    EXPECT_DOUBLE_EQ(card.PhysicalPosition(kX), 120000);
    EXPECT_FALSE(card.GetAxisStatus(kX) & Card::kMoving);
    EXPECT_EQ(card.GetPos(kY), card.GetPos(kX));
}

TEST(SimAxisLimits, ALimitLevelOtherThanTheWiringShowsTheLimitsInverted)
{
    SimulatedCard card;
    // The second argument is the limit level the card assumes. With the wrong one, open switches
    // read as made, so both limits show although the axis is at 20000.
    card.SetAxisMode(kX, 1, 0);  // the machine's switches are active low
    EXPECT_EQ(card.GetAxisStatus(kX), Card::kPositiveLimit | Card::kNegativeLimit);
    card.VMove(kX, 10000, 100000, +1);
    card.Advance(100000);
    EXPECT_DOUBLE_EQ(card.PhysicalPosition(kX), 20000) << "the card believes it stands on a limit";
    EXPECT_TRUE(card.LimitsActiveHigh(kX));
}

TEST(SimAxisLimits, AStuckLimitSwitchStopsAMoveWhereverItIs)
{
    SimulatedCard card;
    card.VMove(kY, 10000, 100000, -1);
    card.Advance(100000);
    card.StickAxisSwitch(kY, Card::kNegativeLimit, true);
    card.Advance(1000);
    EXPECT_FALSE(card.GetAxisStatus(kY) & Card::kMoving);
    EXPECT_TRUE(card.GetAxisStatus(kY) & Card::kNegativeLimit);
    // The 100 ms ramp up covers 500 pulses, to 19500. The tolerance leaves room for travel in the
    // millisecond in which the stuck switch is noticed.
    EXPECT_NEAR(card.PhysicalPosition(kY), 19500, 20);
}

// SetPos shifts the counter by a fixed offset: calling physical 20000 "5000" is an offset of
// -15000, so the origin at physical 0 reads -15000.
struct HomingCase {
    std::string name;
    std::int32_t counterBefore;  // SetPos before homing
    std::int32_t expectedHPos;   // where the origin switch (physical 0) was met
};

TEST(SimAxisHoming, HMoveLatchesTheCounterWhereTheOriginWasMetAndStops)
{
    const HomingCase cases[] = {
        {"counter equals machine position", 20000, 0},
        {"counter shifted by SetPos", 5000, -15000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card;
        card.SetPos(kX, c.counterBefore);
        card.HMove(kX, 10000, 100000);
        bool sawOrigin = false;
        for (int ms = 0; ms < 5000 && (card.GetAxisStatus(kX) & Card::kMoving); ++ms) {
            card.Advance(1000);
            sawOrigin = sawOrigin || (card.GetAxisStatus(kX) & Card::kOrigin);
        }
        EXPECT_TRUE(sawOrigin);
        EXPECT_EQ(card.GetHPos(kX), c.expectedHPos);
        // It ramps down past the switch: 10 000² / (2 x 100 000) = 500 pulses.
        EXPECT_NEAR(card.PhysicalPosition(kX), -500, 10);
        EXPECT_TRUE(card.GetAxisStatus(kX) & Card::kOrigin);
    }
}

TEST(SimAxisHoming, AnOriginSwitchThatNeverArrivesLetsHomingRunToTheLimit)
{
    SimulatedCard card;
    // Holding the switch at false hides the origin, so the run in the negative direction goes on
    // until the limit at -3000 ends it.
    card.StickAxisSwitch(kY, Card::kOrigin, false);
    card.HMove(kY, 20000, 100000);
    RunUntilStill(card, kY);
    EXPECT_DOUBLE_EQ(card.PhysicalPosition(kY), -3000);
    EXPECT_EQ(card.GetAxisStatus(kY), Card::kNegativeLimit);
    EXPECT_EQ(card.GetHPos(kY), 0) << "nothing latched";
}

struct AlarmCase {
    std::string name;
    int alarmDisabled;
    std::uint32_t expectedStatus;
    bool expectMoving;
};

TEST(SimAxisAlarm, ADriveAlarmStopsTheAxisUnlessTheCardIgnoresIt)
{
    const AlarmCase cases[] = {
        {"alarm honoured", 0, Card::kDriveAlarm, false},
        {"alarm disabled", 1, Card::kMoving, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card;
        card.SetAxisMode(kX, 0, c.alarmDisabled);
        card.VMove(kX, 10000, 100000, +1);
        card.Advance(100000);
        card.SetDriveAlarm(kX, true);
        card.Advance(1000);
        // With the alarm disabled the status is kMoving alone: the card does not even report the
        // alarm bit.
        EXPECT_EQ(card.GetAxisStatus(kX), c.expectedStatus);
        // A new move is tried with the alarm still raised: an axis that honours it must refuse to
        // start.
        card.TMove(kX, 10000, 100000, 0);
        card.Advance(1000);
        EXPECT_EQ(static_cast<bool>(card.GetAxisStatus(kX) & Card::kMoving), c.expectMoving);
    }
}

TEST(SimCardSettings, InitAndAxisModesAreRecorded)
{
    SimulatedCard card;
    // Starts at a value Init does not give, so the checks prove that it was written.
    int info = -1;
    EXPECT_EQ(card.Init(&info), 1);
    EXPECT_EQ(info, 1);
    card.FailInit(true);
    EXPECT_EQ(card.Init(&info), 0);
    EXPECT_EQ(info, 0);
    card.SetOutmode(kY, 3);
    EXPECT_EQ(card.OutMode(kY), 3);
    // X was not touched and still shows the default mode 1: settings are kept per axis.
    EXPECT_EQ(card.OutMode(kX), 1);
    card.SetAxisMode(kY, 0, 1);
    EXPECT_TRUE(card.DriveAlarmDisabled(kY));
    EXPECT_FALSE(card.DriveAlarmDisabled(kX));
}

} // namespace
} // namespace vantor
