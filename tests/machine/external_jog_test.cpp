// External jog buttons: step length, speeds, slow-down factor and refusals, through the monitor.
#include "monitor_rig.h"

#include "machine/manual_moves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace vantor {
namespace {

using testing::MonitorRig;
using testing::RigParams;

// One press of a jog button and what it must lead to. Without a speed selector the press moves one
// step; with one it moves for as long as the button is held.
struct JogCase {
    std::string name;
    InputFunction button;
    std::optional<InputFunction> speedSelector;
    // The override counts in tenths: 10 is full speed, and 5 halves 20000 to 10000. For a step it
    // scales the length instead, so 16 makes 1.6 mm, or 160 pulses, out of 1 mm.
    int speedOverride;
    double jogDistanceMm;
    bool inYSlowDownZone;          // Y homed with slow-down on, standing below its negative zone
    bool beyondXSoftLimit;         // X soft limits on (not homed) and X above the positive limit
    // Speed and travel are signed by direction. An empty value is not checked, because a
    // continuous jog has no fixed length.
    std::optional<double> expectedTopSpeed;
    std::optional<int> expectedTravel;
    int expectedJogDir;
};

TEST(ExternalJog, ButtonsMoveTheirAxisByStepOrContinuouslyAtTheSelectedSpeed)
{
    using F = InputFunction;
    const JogCase cases[] = {
        {"step with override 16 is 1.6 mm", F::JogXPlus, std::nullopt, 16, 1, false, false, std::nullopt, 160, 1},
        {"step with override 1 is 0.1 mm", F::JogXMinus, std::nullopt, 1, 1, false, false, std::nullopt, -10, -1},
        {"speed 1 is the full manual speed", F::JogXPlus, F::JogSpeed1, 10, 1, false, false, 20000, std::nullopt, 1},
        {"speed 1 follows the override", F::JogYPlus, F::JogSpeed1, 5, 1, false, false, 10000, std::nullopt, 1},
        {"speed 3 is a quarter", F::JogYMinus, F::JogSpeed3, 10, 1, false, false, -5000, std::nullopt, -1},
        {"Y step in the slow-down zone runs at 1/20", F::JogYMinus, std::nullopt, 10, 10, true, false, -1000, -1000, -1},
        {"refused beyond the soft limit", F::JogXPlus, F::JogSpeed1, 10, 1, false, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        params.JogDistance = c.jogDistanceMm;
        if (c.inYSlowDownZone) {
            params.YDecelOn = 1;
            params.YDecelNeg = 250;  // 25000 pulses; Y stands at 20000
        }
        if (c.beyondXSoftLimit) {
            params.XSoftLimitOn = 1;
            // X stands at 20000, already above this limit. The jog is refused although X is not
            // homed, whereas an automatic run leaves the soft limits of such an axis unchecked.
            params.XSoftLimitPos = 15000;
        }
        MonitorRig rig(params);
        MachineState& state = rig.machine.State;
        state.HomedY.store(c.inYSlowDownZone);
        state.SpeedOverride.store(c.speedOverride);
        const bool isX = c.button == F::JogXPlus || c.button == F::JogXMinus;
        const int axis = isX ? 1 : 2;
        double top = 0;
        // The speed is sampled while the rig runs, since a step has come to rest by the end. The
        // value with the largest size is kept with its sign, so a move in the wrong direction
        // fails.
        rig.lockstep.Add([&] {
            if (std::abs(rig.card.Velocity(axis)) > std::abs(top)) {
                top = rig.card.Velocity(axis);
            }
        });
        // The selector goes down before the button, so that the press is already taken as a
        // continuous jog at that speed.
        if (c.speedSelector) {
            rig.card.Press(*c.speedSelector);
        }
        rig.card.Press(c.button);
        // The time must be long enough for the slowest step, 1000 pulses at a twentieth of the
        // speed, to finish before its travel is read.
        rig.RunMs(1500);
        if (c.expectedTopSpeed) {
            EXPECT_DOUBLE_EQ(top, *c.expectedTopSpeed);
        }
        if (c.expectedTravel) {
            EXPECT_EQ(rig.card.GetPos(axis) - 20000, *c.expectedTravel);
        }
        // The button is still held here, so the direction stays set even after a step has ended. A
        // refused press leaves both the direction and the latch bit clear.
        EXPECT_EQ((isX ? state.JogDirX : state.JogDirY).load(), c.expectedJogDir);
        EXPECT_EQ(rig.monitor.LatchWord() & params.InputMask[static_cast<std::size_t>(c.button)],
                  c.expectedJogDir != 0 ? params.InputMask[static_cast<std::size_t>(c.button)] : 0);
    }
}

TEST(ExternalJog, ReleasingAContinuousJogRampsThatAxisDown)
{
    MonitorRig rig;
    rig.card.Press(InputFunction::JogSpeed1);
    rig.card.Press(InputFunction::JogXPlus);
    rig.card.Press(InputFunction::JogYPlus);
    rig.RunMs(500);
    // The mode is set by hand so that its return to 0 can be seen. Releasing X resets it although
    // Y is still jogging.
    rig.machine.State.Mode.store(101);
    rig.card.Release(InputFunction::JogXPlus);
    // The time is kept short to catch X on its ramp: a sudden stop would already read 0, and an
    // ignored release would still read 20000.
    rig.RunMs(50);
    EXPECT_GT(rig.card.Velocity(1), 0) << "still ramping down";
    EXPECT_LT(rig.card.Velocity(1), 20000);
    EXPECT_DOUBLE_EQ(rig.card.Velocity(2), 20000) << "Y goes on";
    EXPECT_EQ(rig.machine.State.JogDirX.load(), 0);
    EXPECT_EQ(rig.machine.State.JogDirY.load(), 1);
    EXPECT_EQ(rig.machine.State.Mode.load(), 0);
}

struct FactorCase {
    std::string name;
    int direction;
    std::int32_t position;
    bool homed;
    double expectedFactor;
};

// The zone edge itself does not count: 4999 gives 20 and 5000 gives 1. At 4999 a positive move
// leads away from the near end and keeps the full speed.
TEST(ExternalJog, TheSlowDownFactorNeedsAHomedAxisBeyondItsZoneInTheMoveDirection)
{
    const FactorCase cases[] = {
        {"negative below the zone", -1, 4999, true, 20},
        {"negative at the zone edge", -1, 5000, true, 1},
        {"positive above the zone", 1, 95001, true, 20},
        {"positive below the zone", 1, 4999, true, 1},
        {"not homed", -1, 4999, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        params.XDecelOn = 1;  // zones at 50 mm and 950 mm: 5000 and 95000 pulses
        MonitorRig rig(params);
        rig.machine.State.HomedX.store(c.homed);
        // The position is written straight into the state and the rig is not run afterwards, so
        // the factor is worked out from exactly this value.
        rig.machine.State.MachinePosX.store(c.position);
        EXPECT_EQ(ApplySlowDownFactor(rig.machine, kAxisX, c.direction), c.expectedFactor);
        // The factor is both returned and kept in the shared state, together with a flag for the
        // slowed axis, and the three must agree.
        EXPECT_EQ(rig.machine.State.SlowFactor.load(), c.expectedFactor);
        EXPECT_EQ(rig.machine.State.SlowedX.load(), c.expectedFactor == 20);
    }
}

} // namespace
} // namespace vantor
