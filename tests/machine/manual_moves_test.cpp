// Manual moves on the simulated machine: step length, slow-down, soft-limit refusal, the panel's
// hold-to-run, the view's keys and the increment box.
#include "machine/manual_operation.h"
#include "sim_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantor {
namespace {

// Manual speed 20000 pulses/s at 100000 pulses/s², 100 pulses per mm, both axes at 20000.

struct StepCase {
    std::string name;
    int axis;
    int direction;
    // The override counts in tenths: 10 gives the full jog distance of 1 mm, 16 gives 1.6 mm or
    // 160 pulses, and 1 gives 10 pulses.
    int speedOverride;
    std::int32_t expectedEnd;
};

class StepMove : public ::testing::TestWithParam<StepCase> {};

// A step runs to its own end, with no button to release. One second is ample for these short
// distances, so the card's position can be compared exactly.
TEST_P(StepMove, MovesTheJogDistanceScaledByTheOverride)
{
    const StepCase& c = GetParam();
    SimMachine m;
    m.machine.State.SpeedOverride.store(c.speedOverride);
    ASSERT_TRUE(StartStepMove(m.machine, c.axis, c.direction));
    m.lockstep.RunForMs(1000);
    EXPECT_EQ(m.card.GetPos(c.axis), c.expectedEnd);
    EXPECT_EQ(m.card.GetPos(c.axis == kAxisX ? kAxisY : kAxisX), 20000) << "the other axis stays";
    // The direction is kept after the step has come to rest; reaching the target does not clear
    // it.
    EXPECT_EQ((c.axis == kAxisX ? m.machine.State.JogDirX : m.machine.State.JogDirY).load(), c.direction);
    EXPECT_TRUE(m.machine.State.MonitorOn.load());
}

INSTANTIATE_TEST_SUITE_P(
    OverrideAndDirection, StepMove,
    ::testing::Values(StepCase{"Override16GivesOnePointSixMm", kAxisX, +1, 16, 20160},
                      StepCase{"Override1GivesATenthOfAMm", kAxisX, +1, 1, 20010},
                      StepCase{"Override10NegativeOnY", kAxisY, -1, 10, 19900}),
    [](const auto& info) { return info.param.name; });

struct ContinuousCase {
    std::string name;
    bool homed;
    bool decelOn;
    std::int32_t position;  // the card's counter, set before the move
    int direction;
    // This is a magnitude; the test multiplies it by the direction to get the signed velocity.
    double expectedSpeed;
    bool expectedSlowed;
};

class ContinuousMove : public ::testing::TestWithParam<ContinuousCase> {};

// The slow speed is 20000 / 20 = 1000 pulses/s. It applies when three things hold: the axis is
// homed, the zones are switched on, and the move heads for the end whose zone it is in. Leaving
// the zone, as from 3000 in the positive direction, runs at full speed.
TEST_P(ContinuousMove, RunsAtTheOverriddenSpeedOrATwentiethInsideTheSlowDownZone)
{
    const ContinuousCase& c = GetParam();
    MachineParams params = TestParams();
    params.XDecelOn = c.decelOn;  // zones below 50 mm (5000) and above 950 mm (95000)
    SimMachine m(params);
    // The card's counter and the position in the state are set to the same value, so the zone
    // decision does not depend on which of the two is read.
    m.card.SetPos(kAxisX, c.position);
    m.machine.State.MachinePosX.store(c.position);
    m.machine.State.HomedX.store(c.homed);
    ASSERT_TRUE(StartContinuousMove(m.machine, kAxisX, c.direction));
    // Reaching 20000 pulses/s at 100000 pulses/s² takes 200 ms, so after 300 ms the axis runs at
    // constant speed and the velocity can be compared closely.
    m.lockstep.RunForMs(300);
    EXPECT_NEAR(m.card.Velocity(kAxisX), c.direction * c.expectedSpeed, 1e-6);
    EXPECT_EQ(m.machine.State.SlowedX.load(), c.expectedSlowed);
    EXPECT_EQ(m.machine.State.JogDirX.load(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    SlowDownZones, ContinuousMove,
    ::testing::Values(ContinuousCase{"NegativeInsideZone", true, true, 3000, -1, 1000, true},
                      ContinuousCase{"PositiveInsideZone", true, true, 97000, +1, 1000, true},
                      ContinuousCase{"OutOfZoneFullSpeed", true, true, 20000, -1, 20000, false},
                      ContinuousCase{"LeavingTheZoneFullSpeed", true, true, 3000, +1, 20000, false},
                      ContinuousCase{"NotHomedFullSpeed", false, true, 3000, -1, 20000, false},
                      ContinuousCase{"ZonesOffFullSpeed", true, false, 3000, -1, 20000, false}),
    [](const auto& info) { return info.param.name; });

// At 20000 the axis lies below its negative limit of 25000. A homed axis may then move in the
// positive direction, back into the range, but no further out. Before homing the limit is not
// applied, so the operator can still move the axis.
TEST(ManualMoveRefusal, AHomedAxisBeyondItsSoftLimitMovesOnlyBack)
{
    struct Row {
        std::string name;
        bool homed;
        int direction;
        bool started;
    };
    const Row rows[] = {
        {"FurtherOutRefused", true, -1, false},
        {"BackInAllowed", true, +1, true},
        {"NotHomedAllowed", false, -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MachineParams params = TestParams();
        params.XSoftLimitOn = 1;
        params.XSoftLimitNeg = 25000;
        params.XSoftLimitPos = 90000;
        SimMachine m(params);
        m.machine.State.MachinePosX.store(20000);
        m.machine.State.HomedX.store(row.homed);
        // Continuous and step moves must give the same answer, as the limit would mean little if
        // one of them passed it. The velocity check then confirms that a refused start left the
        // axis at rest.
        EXPECT_EQ(StartContinuousMove(m.machine, kAxisX, row.direction), row.started);
        EXPECT_EQ(StartStepMove(m.machine, kAxisX, row.direction), row.started);
        m.lockstep.RunForMs(50);
        EXPECT_EQ(m.card.Velocity(kAxisX) != 0, row.started);
    }
}

TEST(ManualMoveStop, DeceleratesBothAxesAndEndsTheJog)
{
    SimMachine m;
    MachineState& s = m.machine.State;
    // The jog flag and the mode are raised by hand, so the checks at the end show that
    // StopManualMove cleared them.
    s.Jogging.store(true);
    s.Mode.store(101);
    StartContinuousMove(m.machine, kAxisX, +1);
    StartContinuousMove(m.machine, kAxisY, -1);
    // Both axes are at full speed after 200 ms, so the stop has to brake from 20000 pulses/s. The
    // second 300 ms leave time for the whole ramp down.
    m.lockstep.RunForMs(300);
    StopManualMove(m.machine);
    m.lockstep.RunForMs(300);
    EXPECT_EQ(m.card.Velocity(kAxisX), 0);
    EXPECT_EQ(m.card.Velocity(kAxisY), 0);
    EXPECT_FALSE(s.Jogging.load());
    EXPECT_EQ(s.JogDirX.load(), 0);
    EXPECT_EQ(s.JogDirY.load(), 0);
    EXPECT_EQ(s.Mode.load(), 0);
    EXPECT_TRUE(s.MonitorOn.load());
}

struct PanelCase {
    std::string name;
    int selectedAxis;
    bool homingRunning;
    bool pauseInImage;
    // No value means that the buttons keep their present state, which is different from false,
    // where they are disabled.
    std::optional<bool> enabled;
    double velocityX;
    double velocityY;
};

class ContinuousPanel : public ::testing::TestWithParam<PanelCase> {};

// One refresh does two jobs: it tells the view whether the buttons are enabled, and it starts the
// move if one is held. While an axis is unselected, homing runs or the pause input is active, a
// held button must not start anything.
TEST_P(ContinuousPanel, HoldingTheNegativeButtonMovesTheSelectedAxisOnlyWhenEnabled)
{
    const PanelCase& c = GetParam();
    SimMachine m;
    MachineState& s = m.machine.State;
    s.ManualPanelMode.store(1);
    s.SelectedAxis.store(c.selectedAxis);
    s.HomingRunning.store(c.homingRunning);
    // Bit 0x1 stands for the pause input in this setup. The refresh looks at the stored input
    // image, so the bit is placed there and no input is pressed on the card.
    s.InputImage.store(c.pauseInImage ? 0x1 : 0);
    EXPECT_EQ(RefreshContinuousButtons(m.machine, {.negative = true}), c.enabled);
    m.lockstep.RunForMs(300);
    EXPECT_EQ(m.card.Velocity(kAxisX), c.velocityX);
    EXPECT_EQ(m.card.Velocity(kAxisY), c.velocityY);
}

INSTANTIATE_TEST_SUITE_P(
    Enabling, ContinuousPanel,
    ::testing::Values(PanelCase{"NoAxisSelectedDisables", 0, false, false, false, 0, 0},
                      PanelCase{"HomingDisables", 1, true, false, false, 0, 0},
                      PanelCase{"PauseLeavesAllAsItIs", 1, false, true, std::nullopt, 0, 0},
                      PanelCase{"XSelectedMovesX", 1, false, false, true, -20000, 0},
                      PanelCase{"YSelectedMovesY", 2, false, false, true, 0, -20000}),
    [](const auto& info) { return info.param.name; });

// The view calls the refresh repeatedly with the buttons now held, and the move follows from the
// change between calls. The first call starts it, the second finds the button still down and lets
// it run on, and the call with nothing held stops it.
TEST(HoldToRun, ReleasingTheContinuousButtonStopsTheMove)
{
    SimMachine m;
    MachineState& s = m.machine.State;
    s.ManualPanelMode.store(1);
    s.SelectedAxis.store(kAxisX);
    RefreshContinuousButtons(m.machine, {.positive = true});
    m.lockstep.RunForMs(300);
    EXPECT_EQ(m.card.Velocity(kAxisX), 20000);
    RefreshContinuousButtons(m.machine, {.positive = true});
    EXPECT_TRUE(s.Jogging.load()) << "still held: the move goes on";
    RefreshContinuousButtons(m.machine, {});
    m.lockstep.RunForMs(300);
    EXPECT_EQ(m.card.Velocity(kAxisX), 0);
    EXPECT_FALSE(s.Jogging.load());
}

// Whatever takes the button away ends the move it holds: the operator can no longer let go of it.
TEST(HoldToRun, AHeldMoveEndsWhenItsAxisIsDeselectedOrF9LeavesThePanel)
{
    struct Row {
        std::string name;
        bool startedByF2Key;  // else the panel's negative button, held with the mouse
        // Each row brings its own action and checks what that call returns, while the loop below
        // checks the motion that results.
        std::function<void(SimMachine&)> takeTheButtonAway;
        double velocityY;  // Y after it, 300 ms on
    };
    const HeldButtons held{.negative = true};
    const Row rows[] = {
        {"AxisDeselected", false,
         [&](SimMachine& m) {
             // The button is still reported as held, but its axis is no longer selected. The
             // refresh has to disable the buttons and stop X in the same call, since a later
             // release would reach a disabled button.
             m.machine.State.SelectedAxis.store(0);
             EXPECT_EQ(RefreshContinuousButtons(m.machine, held), false);
         },
         0},
        {"AxisDeselectedWhileF2Held", true,
         [&](SimMachine& m) {
             // The mouse holds nothing in this row; the move hangs on the F2 request alone.
             // Deselecting the axis must end it just as it ends a move held with the mouse.
             m.machine.State.SelectedAxis.store(0);
             EXPECT_EQ(RefreshContinuousButtons(m.machine, {}), false);
         },
         0},
        {"OtherAxisSelectedTheHeldButtonNowMovesY", false,
         [&](SimMachine& m) {
             // A single refresh has to stop X and start Y: the button never went up, so no release
             // comes between the two moves.
             m.machine.State.SelectedAxis.store(kAxisY);
             EXPECT_EQ(RefreshContinuousButtons(m.machine, held), true);
         },
         -20000},
        {"F9WhileTheButtonIsHeld", false,
         [&](SimMachine& m) {
             // Releasing F9 only leaves a request. RefreshPanelRequest carries it out, and leaving
             // the panel is what has to stop the move, because the buttons that would end it are
             // gone.
             EXPECT_EQ(FunctionKeyUp(m.machine, FunctionKey::F9), KeyCommand::None);
             EXPECT_EQ(RefreshPanelRequest(m.machine), PanelChange::Main);
         },
         0},
        {"F9WhileF2IsHeld", true,
         [&](SimMachine& m) {
             EXPECT_EQ(FunctionKeyUp(m.machine, FunctionKey::F9), KeyCommand::None);
             EXPECT_EQ(RefreshPanelRequest(m.machine), PanelChange::Main);
             // F2 let go on the main panel is the preview key now; the move is long over.
             EXPECT_EQ(FunctionKeyUp(m.machine, FunctionKey::F2), KeyCommand::Preview);
         },
         0},
        {"MoveKindSwitched", false,
         [&](SimMachine& m) { EXPECT_EQ(ToggleMoveKind(m.machine), PanelChange::Step); },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m;
        MachineState& s = m.machine.State;
        s.ManualPanelMode.store(1);
        s.SelectedAxis.store(kAxisX);
        // The key leaves a request that the next refresh turns into a move, so it has to be
        // pressed before the refresh. That refresh then reports no mouse button as held.
        if (row.startedByF2Key) {
            FunctionKeyDown(m.machine, FunctionKey::F2);
        }
        RefreshContinuousButtons(m.machine, row.startedByF2Key ? HeldButtons{} : held);
        m.lockstep.RunForMs(300);
        // X must really be at full speed before the button is taken away; otherwise the zero
        // velocity checked later would prove nothing.
        ASSERT_EQ(m.card.Velocity(kAxisX), -20000);
        row.takeTheButtonAway(m);
        m.lockstep.RunForMs(300);
        EXPECT_EQ(m.card.Velocity(kAxisX), 0);
        EXPECT_EQ(m.card.Velocity(kAxisY), row.velocityY);
        EXPECT_EQ(s.JogDirX.load(), 0) << "the monitor no longer guards a move on X";
        // The jog flag may stay up in one case, when Y has taken over the move. In the other rows
        // both axes are at rest and the flag must be down.
        EXPECT_EQ(s.Jogging.load(), row.velocityY != 0);
    }
}

// Letting go normally ends a step early. A pending key request changes that: releasing the mouse
// button is then not taken as the end of the move, and the step runs its full 1000 pulses.
TEST(HoldToRun, LettingAStepButtonGoCutsTheStepShortUnlessAKeyRequestIsPending)
{
    struct Row {
        std::string name;
        HeldButtons press;
        int keyRequest;    // 7: an arrow key left its request behind
        std::int32_t end;  // X after the button was let go 20 ms into the step
    };
    const Row rows[] = {
        // A 10 mm step; let go 20 ms in, at 2000 pulses/s, it stops 40 pulses from its start.
        {"NegativeStepCutShort", {.negative = true}, 0, 19960},
        {"PositiveStepCutShort", {.positive = true}, 0, 20040},
        {"PositiveStepWithAKeyRequestRunsToItsEnd", {.positive = true}, 7, 21000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m;
        MachineState& s = m.machine.State;
        // The step is made long on purpose. A 10 mm step takes about 200 ms at this acceleration,
        // so 20 ms in it is clearly unfinished. Speeding up covers 0.5 x 100000 x 0.02² = 20
        // pulses and braking covers 20 more, which gives the 40 pulses expected.
        m.machine.Params.JogDistance = 10;
        s.ManualPanelMode.store(2);
        s.SelectedAxis.store(kAxisX);
        s.KeyRequest.store(row.keyRequest);
        RefreshStepButtons(m.machine, row.press);
        m.lockstep.RunForMs(20);
        RefreshStepButtons(m.machine, {});
        m.lockstep.RunForMs(1000);
        EXPECT_NEAR(m.card.GetPos(kAxisX), row.end, 3);
        // The flag must be down in each row, including the one where the step was not cut short.
        EXPECT_FALSE(s.Jogging.load());
    }
}

TEST(ViewKeys, ArrowKeysJogOnAManualPanelAndStopWhenReleased)
{
    struct Row {
        std::string name;
        int panel;
        ArrowKey key;
        int axis;
        // The step has already ended at this point: 100 pulses take about 63 ms, so its velocity
        // is 0. The continuous move is at full speed by then.
        double velocity;      // 300 ms after the key went down
        std::int32_t endPos;  // after the key went up and the axes settled
    };
    const Row rows[] = {
        {"LeftContinuous", 1, ArrowKey::Left, kAxisX, -20000, 14000},
        {"UpStep", 2, ArrowKey::Up, kAxisY, 0, 20100},
        {"MainPanelNothing", 0, ArrowKey::Right, kAxisX, 0, 20000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m;
        MachineState& s = m.machine.State;
        s.ManualPanelMode.store(row.panel);
        // No axis is selected beforehand, because the arrow key itself names the axis and the
        // direction.
        ArrowKeyDown(m.machine, row.key);
        // The request is set on the main panel as well, although nothing moves there, so the value
        // alone does not mean that an axis is running.
        EXPECT_EQ(s.KeyRequest.load(), 7);
        m.lockstep.RunForMs(300);
        EXPECT_EQ(m.card.Velocity(row.axis), row.velocity);
        ArrowKeyUp(m.machine);
        m.lockstep.RunForMs(500);
        // For the continuous move, 2000 pulses of acceleration, 2000 at full speed and 2000 of
        // braking lead from 20000 to 14000. The tolerance covers the time steps of the simulation.
        EXPECT_NEAR(m.card.GetPos(row.axis), row.endPos, 50);
        EXPECT_EQ(s.KeyRequest.load(), 0);
        EXPECT_FALSE(s.Jogging.load());
    }
}

// The key and the refresh work together: F2 going down sets the request, and the refresh, with no
// mouse button held, starts the negative move on the selected axis. When the key goes up, the next
// refresh finds nothing that holds the move and stops it.
TEST(ViewKeys, F2HeldOnTheContinuousPanelRunsUntilReleased)
{
    SimMachine m;
    MachineState& s = m.machine.State;
    s.ManualPanelMode.store(1);
    s.SelectedAxis.store(kAxisY);
    FunctionKeyDown(m.machine, FunctionKey::F2);
    EXPECT_EQ(s.KeyRequest.load(), 3);
    RefreshContinuousButtons(m.machine, {});
    m.lockstep.RunForMs(300);
    EXPECT_EQ(m.card.Velocity(kAxisY), -20000);
    EXPECT_EQ(FunctionKeyUp(m.machine, FunctionKey::F2), KeyCommand::None);
    RefreshContinuousButtons(m.machine, {});
    m.lockstep.RunForMs(300);
    EXPECT_EQ(m.card.Velocity(kAxisY), 0);
}

// The same key means different things on each panel. A key either leaves a number in KeyRequest
// for a later refresh or returns a command for the view to run. Expecting both values in each row
// shows that a key does not do the two at once.
TEST(ViewKeys, FunctionKeysSetRequestsOrNameTheirCommand)
{
    struct Row {
        std::string name;
        int panel;
        FunctionKey key;
        bool down;
        KeyCommand command;
        int keyRequest;
        // F4 does not switch the panel itself. It changes mode 1 to 3 or mode 2 to 4, and these
        // values stand for a switch that is still to be carried out, which is the work of
        // ToggleMoveKind. F9 likewise keeps the mode and leaves request 1.
        int panelAfter;
    };
    const Row rows[] = {
        {"F2DownOnMainPanel", 0, FunctionKey::F2, true, KeyCommand::None, 10, 0},
        {"F3DownOnStepPanel", 2, FunctionKey::F3, true, KeyCommand::None, 6, 2},
        {"F2DownOnStepPanel", 2, FunctionKey::F2, true, KeyCommand::None, 5, 2},
        {"F2UpOnMainPanelPreviews", 0, FunctionKey::F2, false, KeyCommand::Preview, 0, 0},
        {"F3UpOnMainPanelOpens", 0, FunctionKey::F3, false, KeyCommand::None, 11, 0},
        {"F6UpOnMainPanelNothing", 0, FunctionKey::F6, false, KeyCommand::None, 0, 0},
        {"F8UpOnMainPanelManual", 0, FunctionKey::F8, false, KeyCommand::ManualOperation, 0, 0},
        {"F4UpOnContinuousPanelRequestsSwitch", 1, FunctionKey::F4, false, KeyCommand::None, 0, 3},
        {"F4UpOnStepPanelRequestsSwitch", 2, FunctionKey::F4, false, KeyCommand::None, 0, 4},
        {"F6UpOnManualPanelHomes", 1, FunctionKey::F6, false, KeyCommand::Homing, 0, 1},
        {"F7UpOnManualPanelZeroes", 2, FunctionKey::F7, false, KeyCommand::ZeroWork, 0, 2},
        {"F8UpOnManualPanelIncrement", 1, FunctionKey::F8, false, KeyCommand::IncrementBox, 0, 1},
        {"F9UpOnManualPanelLeaves", 1, FunctionKey::F9, false, KeyCommand::None, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m;
        MachineState& s = m.machine.State;
        s.ManualPanelMode.store(row.panel);
        // A key going down returns no command, so this starting value is what the down rows are
        // compared with.
        KeyCommand command = KeyCommand::None;
        if (row.down) {
            FunctionKeyDown(m.machine, row.key);
        } else {
            command = FunctionKeyUp(m.machine, row.key);
        }
        EXPECT_EQ(command, row.command);
        EXPECT_EQ(s.KeyRequest.load(), row.keyRequest);
        EXPECT_EQ(s.ManualPanelMode.load(), row.panelAfter);
    }
}

// F6 on a manual panel would normally ask for homing and the arrow key would start a jog. With
// homing running, both must be dropped completely: a request left in KeyRequest could otherwise
// start a move once homing has ended.
TEST(ViewKeys, KeysAreIgnoredWhileHoming)
{
    SimMachine m;
    MachineState& s = m.machine.State;
    s.ManualPanelMode.store(1);
    s.HomingRunning.store(true);
    ArrowKeyDown(m.machine, ArrowKey::Left);
    FunctionKeyDown(m.machine, FunctionKey::F2);
    EXPECT_EQ(FunctionKeyUp(m.machine, FunctionKey::F6), KeyCommand::None);
    m.lockstep.RunForMs(100);
    EXPECT_EQ(s.KeyRequest.load(), 0);
    EXPECT_EQ(m.card.Velocity(kAxisX), 0);
}

// The steps build on each other, so their order matters. Request 2 opens the continuous panel and
// is used up, which is why the second refresh reports no change. Request 1 leads back to the main
// panel from there.
TEST(ManualPanelRequests, EnterLeaveAndSwitchTheMoveKind)
{
    SimMachine m;
    MachineState& s = m.machine.State;
    s.KeyRequest.store(2);
    EXPECT_EQ(RefreshPanelRequest(m.machine), PanelChange::Continuous);
    EXPECT_EQ(s.ManualPanelMode.load(), 1);
    EXPECT_EQ(s.KeyRequest.load(), 0);
    EXPECT_EQ(RefreshPanelRequest(m.machine), PanelChange::None);
    EXPECT_EQ(ToggleMoveKind(m.machine), PanelChange::Step);
    // Mode 4 still belongs to the step panel, so the toggle has to treat it like mode 2 and go to
    // continuous.
    s.ManualPanelMode.store(4);  // F4 released on the step panel
    EXPECT_EQ(ToggleMoveKind(m.machine), PanelChange::Continuous);
    EXPECT_EQ(s.ManualPanelMode.load(), 1);
    s.KeyRequest.store(1);
    EXPECT_EQ(RefreshPanelRequest(m.machine), PanelChange::Main);
    EXPECT_EQ(s.ManualPanelMode.load(), 0);
}

struct IncrementCase {
    std::string name;
    std::string text;
    bool pauseHeld;
    // Moved, BadText and Paused are kept apart because a pause is refused without a message, while
    // bad text shows one.
    IncrementResult result;
    std::int32_t endX;
    std::int32_t endY;
    int jogDirX;
    int jogDirY;
    bool errorShown;
};

class Increment : public ::testing::TestWithParam<IncrementCase> {};

// The first letter picks the axis in either case, and the rest is a distance in mm: "X12.5" adds
// 1250 pulses and "y-3" takes 300 from Y. The text must be a number to its end, so "X1a" is
// refused as a whole and the axis does not move by 1 mm.
TEST_P(Increment, MovesByTheTypedDistanceOrRefusesTheText)
{
    const IncrementCase& c = GetParam();
    SimMachine m;
    // The pause input is pressed on the card before the call. The text in that row is valid, so
    // the refusal can come only from the pause.
    if (c.pauseHeld) {
        m.card.Press(InputFunction::PauseButton);
    }
    EXPECT_EQ(IncrementMove(m.machine, c.text), c.result);
    m.lockstep.RunForMs(1000);
    EXPECT_EQ(m.card.GetPos(kAxisX), c.endX);
    EXPECT_EQ(m.card.GetPos(kAxisY), c.endY);
    EXPECT_EQ(m.machine.State.JogDirX.load(), c.jogDirX);
    EXPECT_EQ(m.machine.State.JogDirY.load(), c.jogDirY);
    const auto messages = m.prompter.Messages();
    // The error flag is checked against the number of messages, so a box shown without need, as
    // after a pause, fails too.
    ASSERT_EQ(messages.size(), c.errorShown ? 1u : 0u);
    if (c.errorShown) {
        EXPECT_EQ(messages[0].text, "命令错误!");
        EXPECT_EQ(messages[0].caption, "错误提示");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Increment,
    ::testing::Values(
        IncrementCase{"LetterAloneMovesNothingTowardsMinus", "X", false, IncrementResult::Moved, 20000, 20000, -1, 0, false},
        IncrementCase{"X12_5", "X12.5", false, IncrementResult::Moved, 21250, 20000, 1, 0, false},
        IncrementCase{"LowerCaseYNegative", "y-3", false, IncrementResult::Moved, 20000, 19700, 0, -1, false},
        IncrementCase{"OtherLetterRefused", "Q5", false, IncrementResult::BadText, 20000, 20000, 0, 0, true},
        IncrementCase{"LetterInNumberRefused", "X1a", false, IncrementResult::BadText, 20000, 20000, 0, 0, true},
        IncrementCase{"EmptyRefused", "", false, IncrementResult::BadText, 20000, 20000, 0, 0, true},
        IncrementCase{"PauseHeldClosesQuietly", "X12.5", true, IncrementResult::Paused, 20000, 20000, 0, 0, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vantor

namespace vantor {
namespace {

// The work origin of the chosen axis takes over the machine position, which makes the work
// coordinate there 0. The positions and the old origins are four different numbers, so taking the
// wrong axis or changing both would show in the result.
TEST(AxisZeroButtons, TheCurrentPointBecomesWorkZeroOnThatAxisOnly)
{
    struct Row {
        std::string name;
        int axis;
        std::int32_t originX;
        std::int32_t originY;
    };
    const Row rows[] = {
        {"XZero", kAxisX, 1234, 7},
        {"YZero", kAxisY, 5, -4321},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m;
        MachineState& s = m.machine.State;
        s.MachinePosX.store(1234);
        s.MachinePosY.store(-4321);
        s.WorkOriginX.store(5);
        s.WorkOriginY.store(7);
        ZeroAxisAtCurrentPoint(m.machine, row.axis);
        EXPECT_EQ(s.WorkOriginX.load(), row.originX);
        EXPECT_EQ(s.WorkOriginY.load(), row.originY);
        EXPECT_TRUE(s.MonitorOn.load());
    }
}

} // namespace
} // namespace vantor
