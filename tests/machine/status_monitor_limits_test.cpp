// The status monitor guarding manual moves: hard limits, soft limits and slow-down zones.
#include "monitor_rig.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantor {
namespace {

using testing::MonitorRig;
using testing::RigParams;
using Texts = std::vector<std::string>;

// Jogs an axis of the simulated machine towards its limits and checks where it stops, what the
// operator is told and how fast it goes on the way. The limits, zones and homed flags are set
// before the jog button goes down, and JogSpeed1 is pressed first where the move has to be
// continuous. Virtual time then runs until the axis is still, or for a fixed time where only its
// speed matters. Positions are in pulses, 100 to the millimetre.
struct HardLimitCase {
    std::string name;
    InputFunction jog;
    bool continuous;           // JogSpeed1 held: a continuous move, else one 100-pulse step
    double start;              // machine position of the jogged axis
    bool limitOnGeneralInput;  // LimitXMinus wired to port 16 and tripped 100 ms into the move
    Texts expectedTexts;
    // A limit stop clears the direction. A step that ends by itself leaves it at 1 or -1 while the
    // button is still down.
    int expectedJogDir;
    // The steps off a limit move 100 pulses, such as from -3000 to -2900; the continuous moves end
    // at the limit position itself.
    double expectedPos;
};

// The two steps start on a tripped limit and must run without a message, since they lead away from
// it.
TEST(StatusMonitorHardLimits, AJogStopsAtAHardLimitOnlyInItsOwnDirection)
{
    const HardLimitCase cases[] = {
        {"X into the negative limit", InputFunction::JogXMinus, true, 20000, false, {"X轴碰到负极限"}, 0, -3000},
        {"Y into the positive limit", InputFunction::JogYPlus, true, 110000, false, {"Y轴碰到正极限"}, 0, 120000},
        {"X off the negative limit", InputFunction::JogXPlus, false, -3000, false, {}, 1, -2900},
        {"Y off the positive limit", InputFunction::JogYMinus, false, 120000, false, {}, -1, 119900},
        {"X limit on a general input", InputFunction::JogXMinus, true, 20000, true, {"X轴碰到负极限"}, 0, 19500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isX = c.jog == InputFunction::JogXMinus || c.jog == InputFunction::JogXPlus;
        MachineParams params = RigParams();
        if (c.limitOnGeneralInput) {
            params.InputMask[static_cast<std::size_t>(InputFunction::LimitXMinus)] = 1 << 15;
        }
        // The configuration counts axes from 0 and the card from 1, so X is entry 0 here and axis
        // 1 in GetPos below.
        MonitorRig rig(params, [&](SimMachineConfig& config) { config.axes[isX ? 0 : 1].startPosition = c.start; });
        if (c.continuous) {
            rig.card.Press(InputFunction::JogSpeed1);
        }
        rig.card.Press(c.jog);
        if (c.limitOnGeneralInput) {
            // Tripping the input during the move stops X near 19500, far from the axis's own limit
            // at -3000, so the stop can only come from the general input.
            rig.RunMs(100);
            rig.card.Press(InputFunction::LimitXMinus);
        }
        rig.RunUntilStill(20000);
        EXPECT_EQ(rig.Texts(), c.expectedTexts);
        const MachineState& state = rig.machine.State;
        EXPECT_EQ(isX ? state.JogDirX.load() : state.JogDirY.load(), c.expectedJogDir);
        EXPECT_NEAR(rig.card.GetPos(isX ? 1 : 2), c.expectedPos, 10);
    }
}

// One row: the axis that runs into its limit, its start 1000 pulses before the limit at -3000, and
// whether the other axis survives the stop.
struct LimitStopsCase {
    std::string name;
    InputFunction limitedJog;
    double limitedStart;
    bool otherAxisKeepsMoving;
};

// X's hard limits stop both axes; Y's stop Y alone.
TEST(StatusMonitorHardLimits, AnXLimitStopsBothAxesAYLimitOnlyY)
{
    const LimitStopsCase cases[] = {
        {"Y limit", InputFunction::JogYMinus, -2000, true},
        {"X limit", InputFunction::JogXMinus, -2000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool limitedIsX = c.limitedJog == InputFunction::JogXMinus;
        MonitorRig rig(RigParams(), [&](SimMachineConfig& config) {
            config.axes[limitedIsX ? 0 : 1].startPosition = c.limitedStart;
        });
        rig.card.Press(InputFunction::JogSpeed1);
        // The other axis travels in the positive direction, away from the negative end, so a stop
        // of it comes from the limited axis and not from a limit of its own.
        rig.card.Press(limitedIsX ? InputFunction::JogYPlus : InputFunction::JogXPlus);
        rig.RunMs(20);
        rig.card.Press(c.limitedJog);
        const int limitedAxis = limitedIsX ? 1 : 2;
        // Waits for the limited axis alone, because in the Y row the other one keeps moving.
        rig.RunUntilStill(5000, limitedAxis);
        EXPECT_EQ(rig.prompter.Messages().size(), 1u);
        EXPECT_EQ(static_cast<bool>(rig.card.GetAxisStatus(limitedIsX ? 2 : 1) & Card::kMoving), c.otherAxisKeepsMoving);
    }
}

// One row of the homing gate: the same jog with and without the homed flag. Without it the axis
// passes 5000 at full speed and ends at the hard limit, with the other message.
struct SoftLimitCase {
    std::string name;
    int axis;
    bool homed;
    Texts expectedTexts;
    double expectedStop;
    double expectedSpeedAt10000;  // inside the slow-down zone below 15000 when the zones act
};

TEST(StatusMonitorSoftLimits, SoftLimitsAndSlowDownZonesActOnlyOnAHomedAxis)
{
    const SoftLimitCase cases[] = {
        {"X homed", 1, true, {"X轴碰到软极限负"}, 4995, -5000},
        {"X not homed", 1, false, {"X轴碰到负极限"}, -3000, -20000},
        {"Y homed", 2, true, {"Y轴碰到软极限负"}, 4995, -5000},
        {"Y not homed", 2, false, {"Y轴碰到负极限"}, -3000, -20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        params.XSoftLimitOn = params.YSoftLimitOn = 1;
        params.XDecelOn = params.YDecelOn = 1;
        // The soft limit is given in pulses but the zone in millimetres: 5000 is used as it
        // stands, while 150 means 15000. At 5000 pulses a second an axis covers 5 pulses in a
        // millisecond, which puts the stop just past the limit, near 4995.
        params.XSoftLimitNeg = params.YSoftLimitNeg = 5000;
        params.XDecelNeg = params.YDecelNeg = 150;  // mm: 15000 pulses
        MonitorRig rig(params);
        (c.axis == 1 ? rig.machine.State.HomedX : rig.machine.State.HomedY).store(c.homed);
        std::optional<double> speedAt10000;
        rig.lockstep.Add([&] {
            // Keeps the first speed seen below 10000, a point well between the zone's edge at
            // 15000 and the soft limit at 5000, where the change of speed has to be complete.
            if (!speedAt10000 && rig.card.GetPos(c.axis) < 10000) {
                speedAt10000 = rig.card.Velocity(c.axis);
            }
        });
        rig.card.Press(InputFunction::JogSpeed1);
        rig.card.Press(c.axis == 1 ? InputFunction::JogXMinus : InputFunction::JogYMinus);
        rig.RunUntilStill(20000);
        EXPECT_EQ(rig.Texts(), c.expectedTexts);
        EXPECT_NEAR(rig.card.GetPos(c.axis), c.expectedStop, 10);
        ASSERT_TRUE(speedAt10000.has_value());
        EXPECT_DOUBLE_EQ(*speedAt10000, c.expectedSpeedAt10000);
    }
}

// One row: the direction and override of the jog, and the signed speed it must hold inside the
// zone.
struct SlowDownCase {
    std::string name;
    InputFunction jog;
    int speedOverride;
    double expectedSpeed;
};

// Slow-down speed = override x homing speed / 20, signed with the move.
TEST(StatusMonitorSoftLimits, EnteringASlowDownZoneDropsToTheSlowDownSpeed)
{
    const SlowDownCase cases[] = {
        {"negative, override 10", InputFunction::JogXMinus, 10, -1000},
        {"positive, override 10", InputFunction::JogXPlus, 10, 1000},
        {"positive, override 16", InputFunction::JogXPlus, 16, 1600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        params.XSoftLimitOn = 1;
        params.XDecelOn = 1;
        // The soft limits are put out of reach on both sides, so no stop interferes with the speed
        // measured in the zone.
        params.XSoftLimitNeg = -1e9;
        params.XSoftLimitPos = 1e9;
        params.XDecelNeg = 150;  // zones below 15000 and above 25000 pulses; X starts at 20000
        params.XDecelPos = 250;
        // With 2000, override 10 gives 10 x 2000 / 20 = 1000 and override 16 gives 1600.
        params.XHomeSpeed = 2000;
        MonitorRig rig(params);
        rig.machine.State.HomedX.store(true);
        rig.machine.State.SpeedOverride.store(c.speedOverride);
        rig.card.Press(InputFunction::JogSpeed1);
        rig.card.Press(c.jog);
        // One second has to be long enough to enter the zone and finish slowing down, because the
        // speed below is compared exactly.
        rig.RunMs(1000);
        EXPECT_DOUBLE_EQ(rig.card.Velocity(1), c.expectedSpeed);
        EXPECT_TRUE(rig.machine.State.SlowedX.load());
    }
}

} // namespace
} // namespace vantor
