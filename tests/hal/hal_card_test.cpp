// The HAL card against the simulated rig (hal/config/sim_rig.hal): moves end on their pulse,
// lines stay on the line, homing latches the origin, limits, drive alarms, the emergency stop and
// the watchdog stop the axes by themselves, inputs and outputs follow their level masks.
#include "hal/hal_card.h"
#include "hal_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

namespace vantor {
namespace {

using testing::HalGet;
using testing::HalNumber;
using testing::HalSet;
using testing::WaitFor;

constexpr int kX = 1;
constexpr int kY = 2;

bool Idle(HalCard& card, int axis) { return (card.GetAxisStatus(axis) & Card::kMoving) == 0; }

class HalCardOnRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        card = std::make_unique<HalCard>();
        int info = 0;
        ASSERT_EQ(card->Init(&info), 1) << card->Fault();
        EXPECT_NE(info, 0);
        for (int axis : {kX, kY}) {
            card->SuddenStop(axis);
            card->SetAxisMode(axis, 0, 0);
            card->SetPos(axis, 0);
        }
        card->SetOutput(0, 0xFFFF);
        ASSERT_TRUE(HalSet("vantor-card.alarm-0", "0"));
        ASSERT_TRUE(HalSet("vantor-card.estop", "0"));
    }
    // Back to the machine's start: both axes at physical 0, counters at 0.
    void TearDown() override
    {
        HalSet("vantor-card.alarm-0", "0");
        HalSet("vantor-card.estop", "0");
        if (!card)
            return;
        for (int axis : {kX, kY}) {
            const double physical = std::stod(HalGet("vantor-card.motor-pos-" + std::to_string(axis - 1)));
            card->SetPos(axis, static_cast<std::int32_t>(std::lround(physical)));
            card->TMove(axis, 200000, 2000000, 0);
        }
        WaitFor([&] { return Idle(*card, kX) && Idle(*card, kY); });
    }

    std::unique_ptr<HalCard> card;
};

struct PulseCase {
    std::int32_t x;
    std::int32_t y;
    double speed;
    double accel;
};

// Two single-axis moves run together, each ending exactly on its pulse; a move is seen as moving
// as soon as the command returns.
TEST_F(HalCardOnRig, PointMovesEndExactlyOnTheirPulse)
{
    const PulseCase cases[] = {
        {1000, -700, 20000, 100000}, {12345, 3, 50000, 400000}, {-999, 4321, 7777.7, 33333}, {-995, 4318, 100, 1000},
    };
    for (const PulseCase& c : cases) {
        card->TMove(kX, c.speed, c.accel, c.x);
        EXPECT_NE(card->GetAxisStatus(kX) & Card::kMoving, 0u) << c.x;
        card->TMove(kY, c.speed, c.accel, c.y);
        EXPECT_NE(card->GetAxisStatus(kY) & Card::kMoving, 0u) << c.y;
        ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX) && Idle(*card, kY); })) << c.x;
        EXPECT_EQ(card->GetPos(kX), c.x);
        EXPECT_EQ(card->GetPos(kY), c.y);
    }
}

// The counter follows SetPos; the motor position does not move.
TEST_F(HalCardOnRig, SetPosRedefinesTheCounterAndMovesGoByIt)
{
    card->SetPos(kX, 50000);
    EXPECT_EQ(card->GetPos(kX), 50000);
    card->TMove(kX, 40000, 400000, 50500);
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX); }));
    EXPECT_EQ(card->GetPos(kX), 50500);
    EXPECT_NEAR(std::stod(HalGet("vantor-card.motor-pos-0")), 500, 1e-6);
}

// Sampled during the move, both axes stay on the straight line; they arrive together, exactly.
TEST_F(HalCardOnRig, LineMoveStaysOnTheLineAndEndsOnBothTargets)
{
    card->LineMove(kX, 6000, kY, 3000, 2000, 30000, 200000);
    int samples = 0;
    int offLine = 0;
    double worst = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(Idle(*card, kX) && Idle(*card, kY)) && std::chrono::steady_clock::now() < end) {
        const double x = card->GetPos(kX), y = card->GetPos(kY);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (card->GetPos(kX) != x && !Idle(*card, kX))
            continue;  // the servo period may have ended between the two reads
        const double off = std::abs(x * 3000 - y * 6000) / std::hypot(6000.0, 3000.0);
        worst = std::max(worst, off);
        offLine += off > 1.0 ? 1 : 0;
        ++samples;
    }
    // A sample is torn when the servo thread (not realtime on a test machine) is preempted
    // between writing the two counters: then one counter is a period ahead (30 pulses at most).
    // Nearly all samples lie on the line.
    EXPECT_GT(samples, 10);
    EXPECT_LE(worst, 30.0);
    EXPECT_LE(offLine, samples / 10);
    EXPECT_EQ(card->GetPos(kX), 6000);
    EXPECT_EQ(card->GetPos(kY), 3000);
}

// The rig's origin switch is made from physical -1000 to 0; homing runs negative from 2000, so it
// meets the switch at 0 and latches the counter there in the same servo period.
TEST_F(HalCardOnRig, HomingLatchesTheOriginAndStopsOnItsRamp)
{
    card->TMove(kY, 50000, 500000, 2000);
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kY); }));
    card->SetPos(kY, 7000);  // the counter 5000 above the physical position
    card->HMove(kY, 4000, 400000);
    EXPECT_NE(card->GetAxisStatus(kY) & Card::kMoving, 0u);
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kY); }));
    EXPECT_NEAR(card->GetHPos(kY), 5000, 5);  // physical 0, a period's travel (4 pulses) at most
    EXPECT_LT(card->GetPos(kY), card->GetHPos(kY));
    EXPECT_NE(card->GetAxisStatus(kY) & Card::kOrigin, 0u);
}

// The negative limit (physical -5000) stops an endless move by itself; the way back is free.
TEST_F(HalCardOnRig, LimitStopsTheAxisInItsDirectionOnly)
{
    card->VMove(kX, 60000, 600000, -1);
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX); }));
    EXPECT_NE(card->GetAxisStatus(kX) & Card::kNegativeLimit, 0u);
    EXPECT_LE(card->GetPos(kX), -5000);
    EXPECT_GT(card->GetPos(kX), -5000 - 100);  // one period's travel at most
    card->VMove(kX, 60000, 600000, -1);
    EXPECT_EQ(card->GetAxisStatus(kX) & Card::kMoving, 0u);
    card->TMove(kX, 60000, 600000, -3000);
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX); }));
    EXPECT_EQ(card->GetPos(kX), -3000);
    EXPECT_EQ(card->GetAxisStatus(kX) & Card::kNegativeLimit, 0u);
}

// A drive alarm stops the axis at once and refuses moves until it clears, unless it is disabled.
TEST_F(HalCardOnRig, DriveAlarmStopsTheAxisUnlessDisabled)
{
    card->VMove(kX, 20000, 200000, 1);
    ASSERT_TRUE(HalSet("vantor-card.alarm-0", "1"));
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX); }));
    EXPECT_NE(card->GetAxisStatus(kX) & Card::kDriveAlarm, 0u);
    const std::int32_t stoppedAt = card->GetPos(kX);
    card->TMove(kX, 20000, 200000, stoppedAt + 1000);
    EXPECT_EQ(card->GetAxisStatus(kX) & Card::kMoving, 0u);
    card->SetAxisMode(kX, 0, 1);
    EXPECT_EQ(card->GetAxisStatus(kX) & Card::kDriveAlarm, 0u);
    card->TMove(kX, 20000, 200000, stoppedAt + 1000);
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX); }));
    EXPECT_EQ(card->GetPos(kX), stoppedAt + 1000);
}

// Bit i of the words is port i+1; a level mask bit set means active high, clear means active low.
TEST_F(HalCardOnRig, InputsAndOutputsFollowTheirLevelMasks)
{
    ASSERT_TRUE(HalSet("vantor-card.in-12", "1"));
    ASSERT_TRUE(WaitFor([&] { return (card->GetInput(0xFFFF) & (1u << 12)) != 0; }));
    EXPECT_EQ(card->GetInput(0xFFFF & ~(1u << 12)) & (1u << 12), 0u);
    ASSERT_TRUE(HalSet("vantor-card.in-12", "0"));
    ASSERT_TRUE(WaitFor([&] { return (card->GetInput(0xFFFF) & (1u << 12)) == 0; }));

    card->SetOutput(1u << 15, 0xFFFF);
    EXPECT_EQ(HalGet("vantor-card.out-15"), "TRUE");
    EXPECT_EQ(HalGet("vantor-card.out-14"), "FALSE");
    card->SetOutput(0, 0xFFFF & ~(1u << 14));  // port 15 is active low: off means high
    EXPECT_EQ(HalGet("vantor-card.out-14"), "TRUE");
    EXPECT_EQ(HalGet("vantor-card.out-15"), "FALSE");
}

// The drill head of the rig answers the valves: down to the bottom switch, up to the top, and
// the end-of-hole signal on the way up.
TEST_F(HalCardOnRig, RigDrillHeadFollowsItsValves)
{
    const long holes = HalNumber("vantor-rig.holes");
    card->SetOutput(0x1, 0xFFFF);  // fast down
    ASSERT_TRUE(WaitFor([&] { return (card->GetInput(0xFFFF) & 0x4) != 0; }));  // at bottom
    card->SetOutput(0x4, 0xFFFF);  // fast up
    ASSERT_TRUE(WaitFor([&] { return (card->GetInput(0xFFFF) & 0x9) == 0x9; }));  // at top, hole done
    EXPECT_EQ(HalNumber("vantor-rig.holes"), holes + 1);
}

// The emergency stop input stops both axes, switches every output off and shows as an alarm.
TEST_F(HalCardOnRig, EmergencyStopStopsEverything)
{
    card->SetOutput(1u << 9, 0xFFFF);
    card->VMove(kX, 20000, 200000, 1);
    card->VMove(kY, 20000, 200000, 1);
    ASSERT_TRUE(HalSet("vantor-card.estop", "1"));
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX) && Idle(*card, kY); }));
    EXPECT_EQ(HalGet("vantor-card.out-09"), "FALSE");
    EXPECT_NE(card->GetAxisStatus(kX) & Card::kDriveAlarm, 0u);
    card->TMove(kX, 20000, 200000, 0);
    EXPECT_EQ(card->GetAxisStatus(kX) & Card::kMoving, 0u);
    ASSERT_TRUE(HalSet("vantor-card.estop", "0"));
    ASSERT_TRUE(WaitFor([&] { return HalGet("vantor-card.out-09") == "TRUE"; }));
}

// When the program's heartbeat ends (it died or hangs), the card stops the axes and switches the
// outputs off by itself; a program starting again takes the card over.
TEST_F(HalCardOnRig, WatchdogStopsTheMachineWhenTheProgramGoesAndANewOneTakesOver)
{
    card->SetOutput(1u << 10, 0xFFFF);
    card->VMove(kX, 5000, 50000, 1);
    card.reset();
    ASSERT_TRUE(WaitFor([] { return HalGet("vantor-card.watchdog-tripped") == "TRUE"; }));
    EXPECT_EQ(HalGet("vantor-card.out-10"), "FALSE");
    EXPECT_EQ(HalNumber("vantor-card.status-0") & Card::kMoving, 0);
    card = std::make_unique<HalCard>();
    ASSERT_EQ(card->Init(nullptr), 1) << card->Fault();
    ASSERT_TRUE(WaitFor([] { return HalGet("vantor-card.watchdog-tripped") == "FALSE"; }));
    card->TMove(kX, 20000, 200000, card->GetPos(kX) + 100);
    EXPECT_NE(card->GetAxisStatus(kX) & Card::kMoving, 0u);
}

// An endless move takes a new speed on the run; a ramped stop brakes along the ramp, a sudden stop
// ends the move in the servo period that carries it out.
TEST_F(HalCardOnRig, SpeedChangesAndBothStopsActOnTheRunningMove)
{
    const auto velocity = [] { return std::stod(HalGet("vantor-card.motor-vel-0")); };
    card->VMove(kX, 10000, 100000, 1);
    ASSERT_TRUE(WaitFor([&] { return velocity() == 10000; }));
    card->ChangeSpeed(kX, 20000, 20000);
    ASSERT_TRUE(WaitFor([&] { return velocity() == 20000; }));
    // Braking with the move's acceleration takes 20000²/(2·20000) = 10000 pulses over a second;
    // the lower bound leaves this reader a tenth of a second to read the position.
    card->DecelStop(kX);
    const std::int32_t braking = card->GetPos(kX);
    ASSERT_TRUE(WaitFor([&] { return Idle(*card, kX); }));
    EXPECT_GE(card->GetPos(kX) - braking, 8000);
    EXPECT_LE(card->GetPos(kX) - braking, 10001);

    card->VMove(kY, 20000, 1000000, -1);
    ASSERT_TRUE(WaitFor([] { return std::stod(HalGet("vantor-card.motor-vel-1")) == -20000; }));
    card->SuddenStop(kY);
    const std::int32_t stopped = card->GetPos(kY);
    EXPECT_TRUE(Idle(*card, kY));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(card->GetPos(kY), stopped);
}

// Axis 3 is no axis: it reads as zero and its commands change nothing.
TEST_F(HalCardOnRig, AxisThreeDoesNothing)
{
    card->TMove(3, 1000, 1000, 500);
    card->DecelStop(3);
    EXPECT_EQ(card->GetAxisStatus(3), 0u);
    EXPECT_EQ(card->GetPos(3), 0);
    EXPECT_TRUE(Idle(*card, kX) && Idle(*card, kY));
}

} // namespace
} // namespace vantor
