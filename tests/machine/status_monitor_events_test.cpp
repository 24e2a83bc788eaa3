// The status monitor's reaction to the operator's inputs, on the simulated machine in virtual time.
#include "monitor_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantor {
namespace {

using testing::MonitorRig;
using testing::RigParams;

// Each test builds a rig, sets simulated input ports and lets virtual time run so that the status
// monitor makes its passes. The outcome is then read from the shared MachineState, from the card's
// outputs and positions, or from the recorded prompts. Buttons take effect when a pass sees the
// input word change, so a RunMs has to come between an input and its check. The table-driven tests
// build a fresh rig for each row, with the wiring changed in the parameters beforehand, so no
// state carries over. Both axes start at 20000 pulses, the base of the expected coordinates.
constexpr std::uint32_t kMaterialAlarmPort = 1u << 0;
constexpr std::uint32_t kDrillingPort = 1u << 1;

// Looks the mask up in the machine's own parameters, so the tests that switch outputs on by hand
// keep following the rig's wiring.
std::uint32_t Mask(const MachineContext& machine, OutputFunction f)
{
    return OutputFunctionMask(machine.Params, f);
}

// The sensor closes at 5 ms and opens at about 25 s. The alarm is on for 0-10 s, 10-20 s and 20-30
// s, give or take a pass, so the release falls inside the third period, which still runs its full
// ten seconds. The last 12 s of the run leave room for that and would show a fourth period if one
// began.
TEST(StatusMonitorMaterialAlarm, OnForTenSecondsOffForOnePassWhileTheSensorStaysActive)
{
    MonitorRig rig;
    rig.RunMs(5);
    rig.card.Press(InputFunction::Material1);
    rig.RunMs(25000);
    rig.card.Release(InputFunction::Material1);
    rig.RunMs(12000);

    std::vector<std::int64_t> edges;  // times the alarm output changed
    bool on = false;
    for (const auto& change : rig.card.OutputHistory()) {
        // An entry carries the state of the ports together, so only a flip of the alarm's own bit
        // against the last known level counts as an edge.
        if (static_cast<bool>(change.ports & kMaterialAlarmPort) != on) {
            on = !on;
            edges.push_back(change.atUs);
        }
    }
    ASSERT_EQ(edges.size(), 6u) << "on, off, on, off, on, off";
    for (std::size_t i = 0; i + 1 < edges.size(); i += 2) {
        EXPECT_EQ(edges[i + 1] - edges[i], 10000000) << "on for 10 s";
    }
    // Odd edges switch the alarm off and the next even one switches it on again: the pairs are 1-2
    // and 3-4. Edge 5 is the final switch-off and has no partner.
    for (std::size_t i = 1; i + 1 < edges.size(); i += 2) {
        EXPECT_GE(edges[i + 1] - edges[i], 1000) << "off for one pass";
        EXPECT_LT(edges[i + 1] - edges[i], 2000);
    }
    EXPECT_FALSE(rig.card.OutputOn(OutputFunction::MaterialAlarm));
}

// The rounds build on each other: pause stays down through the second one, and the jog stays down
// until the end, so the order of presses and releases is what is being tested.
TEST(StatusMonitorEvents, PauseHeldRefusesAJogAndIsHandledAgain)
{
    MonitorRig rig;
    MachineState& state = rig.machine.State;
    // An axis at speed, the drill working, some mode other than idle.
    auto busyMachine = [&](int axis) {
        rig.card.VMove(axis, 10000, 100000, +1);
        // In the second round pause is still held during these 200 ms. The axis can get up to
        // speed because a held button does not act again until the input word changes.
        rig.RunMs(200);
        SetOutputBits(rig.machine, Mask(rig.machine, OutputFunction::Drilling));
        state.Mode.store(5);
    };
    // What the pause does: the moving axis ramps down, drilling stops, the mode goes idle.
    auto expectPaused = [&](int axis) {
        rig.RunMs(10);
        EXPECT_LT(rig.card.Velocity(axis), 10000) << "ramps down";
        EXPECT_FALSE(rig.card.OutputOn(OutputFunction::Drilling));
        EXPECT_EQ(state.Mode.load(), 0);
    };
    busyMachine(1);
    rig.card.Press(InputFunction::PauseButton);
    expectPaused(1);

    // Pressing a jog while pause is held: the jog is refused, the pause acts again.
    busyMachine(2);
    // This press is the change of the word that makes the monitor handle the inputs again, with
    // both buttons down.
    rig.card.Press(InputFunction::JogXPlus);
    expectPaused(2);
    EXPECT_EQ(state.JogDirX.load(), 0);
    EXPECT_EQ(rig.monitor.LatchWord(), 1u << 7) << "only pause is latched";

    // Releasing pause is a new change: the held jog now starts.
    rig.card.Release(InputFunction::PauseButton);
    rig.RunMs(10);
    EXPECT_EQ(state.JogDirX.load(), 1);
    // Bit 0 is the jog's latch; bit 7, held by pause above, has been dropped with its release.
    EXPECT_EQ(rig.monitor.LatchWord(), 1u << 0);
}

// Both axes stand at 20000, so with origins 1000 and 2000 the work coordinates are 19000 and
// 18000. The locked move goes to 30000 and 25000. Unlocking shifts the origins by the distance
// travelled, to 11000 and 7000, which gives the same 19000 and 18000.
TEST(StatusMonitorEvents, ThePositionLockKeepsTheWorkCoordinatesWhileTheMachineMoves)
{
    MonitorRig rig;
    MachineState& state = rig.machine.State;
    state.WorkOriginX.store(1000);
    state.WorkOriginY.store(2000);
    rig.card.Press(InputFunction::PositionLock);
    rig.RunMs(10);
    EXPECT_TRUE(state.PositionLocked.load());
    rig.card.LineMove(1, 30000, 2, 25000, 0, 20000, 100000);
    // The move has to be over before the lock opens, because the expected origins are worked out
    // from the end position.
    rig.RunMs(2000);
    EXPECT_EQ(state.WorkOriginX.load(), 1000) << "nothing changes while locked";
    rig.card.Release(InputFunction::PositionLock);
    rig.RunMs(10);
    EXPECT_FALSE(state.PositionLocked.load());
    EXPECT_EQ(state.WorkOriginX.load(), 11000);
    EXPECT_EQ(state.WorkOriginY.load(), 7000);
    EXPECT_EQ(state.MachinePosX.load() - state.WorkOriginX.load(), 19000);
    EXPECT_EQ(state.MachinePosY.load() - state.WorkOriginY.load(), 18000);
}

TEST(StatusMonitorEvents, AChangeInAnUnwiredBitRunsTheHandlerAndDoesNothing)
{
    MonitorRig rig;
    MachineState& state = rig.machine.State;
    rig.RunMs(5);
    rig.card.SetInputPort(16, true);
    rig.RunMs(10);
    // Ports count from 1 and bits from 0, so port 16 is bit 15. The image records it even though
    // no function uses it.
    EXPECT_EQ(state.InputImage.load(), 1u << 15);
    EXPECT_EQ(rig.monitor.LatchWord(), 0u);
    // Both switches stay on together because this change is not a selector change. Where a later
    // test wires the selector to bit 15, one of the two goes off.
    EXPECT_TRUE(state.AutoSwitch.load());
    EXPECT_TRUE(state.ManualSwitch.load());
    EXPECT_TRUE(state.MonitorOn.load());
    EXPECT_FALSE(state.AutoRun.load());
    EXPECT_TRUE(rig.card.OutputHistory().empty());
    EXPECT_EQ(rig.card.GetPos(1), 20000);
    EXPECT_TRUE(rig.prompter.Messages().empty());
}

TEST(StatusMonitorEvents, ABouncingJogButtonMakesOneStepThroughTheTwoReadFilter)
{
    MonitorRig rig;
    // Flickers every 200 µs for 5 ms: two reads 200 µs apart never agree while it bounces.
    rig.card.SetBounce(InputFunction::JogXPlus, 5000, 200);
    std::vector<std::uint32_t> images{0};
    // Collects the successive distinct values of the image as time advances. A bounce that got
    // through the filter would lengthen the list beyond the expected 0, 1, 0, even if the axis
    // still made one step.
    rig.lockstep.Add([&] {
        if (rig.machine.State.InputImage.load() != images.back()) {
            images.push_back(rig.machine.State.InputImage.load());
        }
    });
    rig.card.Press(InputFunction::JogXPlus);
    rig.RunUntilStill();
    EXPECT_EQ(rig.card.GetPos(1), 20100) << "one step of 1 mm";
    rig.card.Release(InputFunction::JogXPlus);
    rig.RunMs(20);
    EXPECT_EQ(images, (std::vector<std::uint32_t>{0, 1, 0}));
}

// One row of the start test: the machine's state before the press and what the press may change. A
// row that expects no start also expects the mode and the flags to be left as they were.
struct StartCase {
    std::string name;
    InputFunction button;
    int panelMode;
    int mode;
    // Maps the selector to bit 15 while its port stays open, so the first change of the input
    // word, the start button itself, reads the selector as off.
    bool autoSelectorWiredOff;
    bool expectStart;
    bool expectSingleHole;
};

TEST(StatusMonitorEvents, TheStartButtonsStartARunUnlessSomethingElseHoldsTheMachine)
{
    const StartCase cases[] = {
        {"start", InputFunction::StartButton, 0, 0, false, true, false},
        {"spot drill", InputFunction::SpotDrill, 0, 0, false, true, true},
        {"manual panel open", InputFunction::StartButton, 1, 0, false, false, false},
        {"preview in progress", InputFunction::StartButton, 0, 3, false, false, false},
        {"selector on manual", InputFunction::StartButton, 0, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        if (c.autoSelectorWiredOff) {
            params.InputMask[static_cast<std::size_t>(InputFunction::AutoSwitchInput)] = 1 << 15;
        }
        MonitorRig rig(params);
        MachineState& state = rig.machine.State;
        state.ManualPanelMode.store(c.panelMode);
        state.Mode.store(c.mode);
        // Set beforehand so that the clearing by a successful start can be told from a flag that
        // was never up; a refused start has to leave it set.
        state.Interrupted.store(true);
        rig.RunMs(5);
        rig.card.Press(c.button);
        const std::int64_t pressedAt = rig.clock.Ticks();
        rig.RunMs(10);
        EXPECT_EQ(state.AutoRun.load(), c.expectStart);
        // A start hands the machine over to the run by switching the monitor off. A refused one
        // leaves the monitor on.
        EXPECT_EQ(state.MonitorOn.load(), !c.expectStart);
        // Mode 3 is what a start sets, and also what makes the preview row refuse: a start needs
        // mode 0.
        EXPECT_EQ(state.Mode.load(), c.expectStart ? 3 : c.mode);
        EXPECT_EQ(state.Interrupted.load(), !c.expectStart);
        EXPECT_EQ(state.SingleHole.load(), c.expectSingleHole);
        if (c.expectStart) {
            // With a counter of 1000000 ticks a second, 2000 ticks are 2 ms: the start time is
            // taken in the pass that handles the button, not at the end of the 10 ms run.
            EXPECT_NEAR(state.RunStartTicks.load(), pressedAt, 2000);
            EXPECT_EQ(state.CounterFrequency.load(), 1000000);
            EXPECT_FALSE(state.MonitorBusy.load()) << "the next pass idles";
        }
    }
}

// One row of the homing test. The answer is what the prompter returns to any question, and an
// empty question list means that the operator must not be asked at all.
struct HomeCase {
    std::string name;
    InputFunction button;
    int yHomeEnabled;
    MessageAnswer answer;
    std::vector<std::string> expectedQuestions;
    int expectedRequests;
    int expectedPhotoZero;
};

// The home button asks first and requests homing on yes alone. The zero search asks nothing and
// its request counts as a photo-zero one as well. With Y homing disabled, neither button asks or
// requests anything.
TEST(StatusMonitorEvents, HomingAndZeroSearchButtonsRequestHomingWhenBothAxesHome)
{
    const HomeCase cases[] = {
        {"home, answered yes", InputFunction::HomeButton, 1, MessageAnswer::Yes, {"多轴回零,您准备好了吗?"}, 1, 0},
        {"home, answered no", InputFunction::HomeButton, 1, MessageAnswer::No, {"多轴回零,您准备好了吗?"}, 0, 0},
        {"home, Y not homing", InputFunction::HomeButton, 0, MessageAnswer::Yes, {}, 0, 0},
        {"zero search on release", InputFunction::ZeroSearchButton, 1, MessageAnswer::Yes, {}, 1, 1},
        {"zero search, Y not homing", InputFunction::ZeroSearchButton, 0, MessageAnswer::Yes, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        params.YHomeEnabled = c.yHomeEnabled;
        MonitorRig rig(params);
        rig.prompter.defaultAnswer = c.answer;
        rig.RunMs(5);
        rig.card.Press(c.button);
        rig.RunMs(10);
        // Each row plays a full press and release, since the zero search belongs to the release
        // while a single set of checks serves both buttons.
        rig.card.Release(c.button);
        rig.RunMs(10);
        EXPECT_EQ(rig.Texts(), c.expectedQuestions);
        EXPECT_EQ(rig.homing.requests, c.expectedRequests);
        EXPECT_EQ(rig.homing.photoZeroRequests, c.expectedPhotoZero);
        EXPECT_TRUE(rig.machine.State.MonitorOn.load()) << "the monitor is back either way";
        EXPECT_FALSE(rig.machine.State.PhotoZeroRequest.load());
    }
}

// One row of the drill test: the valves switched on by hand before the press, and the exact set
// that must be on while the button is held.
struct DrillButtonCase {
    std::string name;
    InputFunction button;
    bool manualSwitch;
    std::vector<OutputFunction> onBefore;
    std::vector<OutputFunction> expectedOnWhileHeld;
};

// Raising closes both down valves and opens both up valves. Lowering closes the up valves but
// opens the fast down valve alone. On automatic the button changes nothing, so the valve opened
// beforehand stays open.
TEST(StatusMonitorEvents, DrillButtonsDriveTheValvesWhileHeldOnManual)
{
    using O = OutputFunction;
    const DrillButtonCase cases[] = {
        {"raise", InputFunction::DrillRaiseButton, true, {O::FastDown, O::SlowDown}, {O::FastUp, O::SlowUp}},
        {"lower", InputFunction::DrillLowerButton, true, {O::FastUp, O::SlowUp}, {O::FastDown}},
        {"raise on automatic", InputFunction::DrillRaiseButton, false, {O::FastDown}, {O::FastDown}},
    };
    const O valves[] = {O::FastDown, O::SlowDown, O::FastUp, O::SlowUp};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        params.InputMask[static_cast<std::size_t>(c.button)] = 1 << 15;
        MonitorRig rig(params);
        // Set directly, because the selector has no wiring of its own in this test that would
        // replace the value when the button changes the input word.
        rig.machine.State.ManualSwitch.store(c.manualSwitch);
        for (O f : c.onBefore) {
            SetOutputBits(rig.machine, Mask(rig.machine, f));
        }
        rig.card.Press(c.button);
        rig.RunMs(10);
        // Goes through all four valves rather than the expected ones, so that a valve left open
        // against its opposite is caught too.
        for (O f : valves) {
            const bool expected = std::find(c.expectedOnWhileHeld.begin(), c.expectedOnWhileHeld.end(), f) !=
                                  c.expectedOnWhileHeld.end();
            EXPECT_EQ(rig.card.OutputOn(f), expected) << static_cast<int>(f);
        }
        rig.card.Release(c.button);
        rig.RunMs(10);
        if (c.manualSwitch) {
            for (O f : c.expectedOnWhileHeld) {
                EXPECT_FALSE(rig.card.OutputOn(f)) << "released: " << static_cast<int>(f);
            }
        }
    }
}

// The odd origins 5 and 7 differ from the position and from zero, so the check passes only if both
// were really overwritten with the current 20000.
TEST(StatusMonitorEvents, TheZeroButtonMakesTheCurrentPointTheWorkOrigin)
{
    MonitorRig rig;
    rig.machine.State.WorkOriginX.store(5);
    rig.machine.State.WorkOriginY.store(7);
    rig.card.Press(InputFunction::ZeroWorkButton);
    rig.RunMs(10);
    EXPECT_EQ(rig.machine.State.WorkOriginX.load(), 20000);
    EXPECT_EQ(rig.machine.State.WorkOriginY.load(), 20000);
}

struct SelectorCase {
    std::string name;
    std::vector<bool> levels;  // the selector's level at each successive change of the input word
    bool expectedAuto;
    bool expectedManual;
};

// The last level decides, not the direction of the change: an off selector gives manual even at
// the first change, when it has not moved.
TEST(StatusMonitorEvents, TheAutomaticSelectorChoosesBetweenRunsAndManualButtons)
{
    const SelectorCase cases[] = {
        {"first change with the selector off", {false}, false, true},
        {"first change with the selector on", {true}, true, false},
        {"switched on", {false, true}, true, false},
        {"switched on and off", {false, true, false}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params = RigParams();
        params.InputMask[static_cast<std::size_t>(InputFunction::AutoSwitchInput)] = 1 << 15;
        params.InputMask[static_cast<std::size_t>(InputFunction::ZeroSearchButton)] = 0;  // frees port 14
        MonitorRig rig(params);
        bool other = false;
        for (bool level : c.levels) {
            other = !other;  // an unwired port changes too, so every step is a change of the word
            // Both ports change with no time in between, so the monitor meets them as one new
            // word. For the levels off, on, off the words are 0x2000, 0x8000 and 0x2000.
            rig.card.SetInputPort(14, other);
            rig.card.SetInputPort(16, level);
            rig.RunMs(10);
        }
        EXPECT_EQ(rig.machine.State.AutoSwitch.load(), c.expectedAuto);
        EXPECT_EQ(rig.machine.State.ManualSwitch.load(), c.expectedManual);
    }
}

// The selector and the lock are switches: turned while the monitor was off (a run, whose
// executor kept InputImage up to date), they still count once the monitor is back.
TEST(StatusMonitorEvents, SwitchesTurnedWhileTheMonitorWasOffCountWhenItIsBack)
{
    MachineParams params = RigParams();
    params.InputMask[static_cast<std::size_t>(InputFunction::AutoSwitchInput)] = 1 << 15;
    MonitorRig rig(params);
    MachineState& state = rig.machine.State;
    // Plays a run's hand-over: the monitor is switched off, gets 20 ms to leave its pass, and
    // returns only after the switch was turned and the image refreshed.
    auto whileOff = [&](const std::function<void()>& turn) {
        state.MonitorOn.store(false);
        rig.RunMs(20);
        turn();
        rig.RunMs(20);
        // With the image already up to date, the monitor finds no change of the word on its
        // return, so the switch can count only if its level is compared with the state.
        state.InputImage.store(ReadInputs(rig.machine).Word);  // as the executor reads them
        state.MonitorOn.store(true);
        rig.RunMs(20);
    };
    rig.card.SetInputPort(16, true);
    rig.RunMs(10);
    // The next step is about leaving automatic, so the test cannot go on unless the selector has
    // put the machine there.
    ASSERT_TRUE(state.AutoSwitch.load());
    ASSERT_FALSE(state.ManualSwitch.load());

    whileOff([&] { rig.card.SetInputPort(16, false); });
    EXPECT_FALSE(state.AutoSwitch.load());
    EXPECT_TRUE(state.ManualSwitch.load()) << "the jog buttons work on manual";

    state.WorkOriginX.store(1000);
    whileOff([&] { rig.card.Press(InputFunction::PositionLock); });
    EXPECT_TRUE(state.PositionLocked.load()) << "a start is refused while locked";
    // X goes from 20000 to 30000 under the lock, so the release, made while the monitor is off,
    // still has to move the origin from 1000 to 11000.
    rig.card.LineMove(1, 30000, 2, 20000, 0, 20000, 100000);
    rig.RunMs(2000);
    whileOff([&] { rig.card.Release(InputFunction::PositionLock); });
    EXPECT_FALSE(state.PositionLocked.load());
    EXPECT_EQ(state.WorkOriginX.load(), 11000) << "the point under the tool kept its work coordinate";
}

// Nothing reaches the card from the monitor but inside a pass with MonitorBusy raised: a command
// that cleared MonitorOn and then saw the flag down may take the machine.
TEST(StatusMonitorHandshake, EveryCardCallOfTheMonitorIsMadeWithItsBusyFlagUp)
{
    MonitorRig rig;
    MachineState& state = rig.machine.State;
    std::vector<std::string> unguarded;
    // The hook sees the calls that go through the front, the monitor's way to the card. The test's
    // own presses go to the card directly and are not recorded.
    rig.front.beforeCall = [&](const char* call) {
        if (!state.MonitorBusy.load())
            unguarded.emplace_back(call);
    };
    for (InputFunction button : {InputFunction::JogXPlus, InputFunction::PositionLock, InputFunction::PauseButton,
                                 InputFunction::Material1}) {
        rig.card.Press(button);
        rig.RunMs(30);
        rig.card.Release(button);
        rig.RunMs(30);
    }
    // Switching off and on again with no button down covers the passes around leaving and
    // resuming.
    state.MonitorOn.store(false);
    rig.RunMs(30);
    state.MonitorOn.store(true);
    rig.RunMs(30);
    EXPECT_EQ(unguarded, std::vector<std::string>{});
}

} // namespace
} // namespace vantor
