// Hold-to-run, mode-toolbar switching and the open request in the window's command refresh.
#include "app/frame_refresh.h"

#include "app_machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vantor {
namespace {

// Calls the window's periodic command refresh by hand, passing the toolbar shown and the move
// buttons held, and checks both the outcome it returns and the machine state it changes. Holding a
// button is modelled by repeating the call with the flag set, and letting go by a call with no
// flags. Requests left in KeyRequest or in the panel mode are turned into a toolbar switch or an
// open dialog.
TEST(FrameRefresh, HeldMoveButtonRunsTheSelectedAxisUntilReleased)
{
    AppMachine m;
    MachineState& s = m.machine.State;
    s.ManualPanelMode = 1;
    RefreshOutcome none = RefreshCommandStates(m.machine, ModeToolbar::ManualContinuous, {.Minus = true});
    EXPECT_EQ(none.MoveButtonsEnabled, false) << "no axis selected: disabled, nothing moves";
    EXPECT_FALSE(s.Jogging.load());

    s.SelectedAxis = 1;
    const RefreshOutcome held = RefreshCommandStates(m.machine, ModeToolbar::ManualContinuous, {.Plus = true});
    EXPECT_EQ(held.MoveButtonsEnabled, true);
    EXPECT_TRUE(s.Jogging.load());
    m.card.Advance(100000);
    EXPECT_GT(m.card.Velocity(1), 0.0) << "X runs in the positive direction";

    RefreshCommandStates(m.machine, ModeToolbar::ManualContinuous, {});
    EXPECT_FALSE(s.Jogging.load()) << "letting go stops the move";
    // The axis needs time to slow down after the jog ends, so the velocity is read only after a
    // long advance.
    m.card.Advance(2000000);
    EXPECT_EQ(m.card.Velocity(1), 0.0);
}

TEST(FrameRefresh, HeldFineStepMovesOneJogDistance)
{
    AppMachine m;
    MachineState& s = m.machine.State;
    s.ManualPanelMode = 2;
    s.SelectedAxis = 2;
    // The distance is measured from here, so the test does not depend on where the axis begins.
    const std::int32_t start = m.card.GetPos(2);
    RefreshCommandStates(m.machine, ModeToolbar::ManualStep, {.FinePlus = true});
    EXPECT_TRUE(s.Jogging.load());
    m.card.Advance(200000);  // a click holds the button this long
    // The button is still down at this second refresh, which must not start another step. A
    // repeated or shortened step would show as a final distance other than 100.
    RefreshCommandStates(m.machine, ModeToolbar::ManualStep, {.FinePlus = true});
    RefreshCommandStates(m.machine, ModeToolbar::ManualStep, {});
    EXPECT_FALSE(s.Jogging.load());
    m.card.Advance(3000000);
    EXPECT_EQ(m.card.GetPos(2) - start, 100) << "one step of JogDistance (1 mm) at 100 pulses per mm";
}

TEST(FrameRefresh, PauseOrEmergencyStopFreezesTheMoveButtons)
{
    AppMachine m;
    MachineState& s = m.machine.State;
    s.ManualPanelMode = 1;
    s.SelectedAxis = 1;
    m.Hold(InputFunction::EmergencyStop);
    const RefreshOutcome outcome = RefreshCommandStates(m.machine, ModeToolbar::ManualContinuous, {.Minus = true});
    // Empty tells the window to leave the buttons as they are, unlike the false returned when no
    // axis is selected.
    EXPECT_FALSE(outcome.MoveButtonsEnabled.has_value());
    EXPECT_FALSE(s.Jogging.load());
}

TEST(FrameRefresh, PanelRequestsSwitchTheModeToolbar)
{
    const struct {
        const char* name;
        std::int32_t panel;
        std::int32_t keyRequest;
        ModeToolbar shown;
        // Set only when the toolbar has to change; asking for the manual panel while it is already
        // shown gives an empty value. Panel modes 3 and 4 are passing requests that one refresh
        // settles: 3 becomes 2 and 4 becomes 1.
        std::optional<ModeToolbar> toolbar;
        std::int32_t panelAfter;
    } cases[] = {
        {"enter manual", 0, 2, ModeToolbar::MainPanel, ModeToolbar::ManualContinuous, 1},
        {"leave manual", 2, 1, ModeToolbar::ManualStep, ModeToolbar::MainPanel, 0},
        {"F4 on the continuous panel", 3, 0, ModeToolbar::ManualContinuous, ModeToolbar::ManualStep, 2},
        {"F4 on the step panel", 4, 0, ModeToolbar::ManualStep, ModeToolbar::ManualContinuous, 1},
        {"enter while already manual", 1, 2, ModeToolbar::ManualContinuous, std::nullopt, 1},
        {"nothing asked", 0, 0, ModeToolbar::MainPanel, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        AppMachine m;
        m.machine.State.ManualPanelMode = c.panel;
        m.machine.State.KeyRequest = c.keyRequest;
        const RefreshOutcome outcome = RefreshCommandStates(m.machine, c.shown, {});
        EXPECT_EQ(outcome.Toolbar, c.toolbar) << c.name;
        EXPECT_EQ(m.machine.State.ManualPanelMode.load(), c.panelAfter) << c.name;
    }
}

TEST(FrameRefresh, OpenRequestAsksForAFileUnlessARunIsInProgress)
{
    AppMachine idle;
    idle.machine.State.KeyRequest = 11;
    EXPECT_TRUE(RefreshCommandStates(idle.machine, ModeToolbar::MainPanel, {}).OpenFileDialog);
    EXPECT_EQ(idle.machine.State.KeyRequest.load(), 0);
    EXPECT_FALSE(RefreshCommandStates(idle.machine, ModeToolbar::MainPanel, {}).OpenFileDialog) << "served once";

    AppMachine running;
    running.machine.State.KeyRequest = 11;
    running.machine.State.Mode = 3;
    EXPECT_FALSE(RefreshCommandStates(running.machine, ModeToolbar::MainPanel, {}).OpenFileDialog);
    ASSERT_EQ(running.prompter.Messages().size(), 1u);
    EXPECT_EQ(running.prompter.Messages()[0].text, "程序正在运行!");
    EXPECT_EQ(running.prompter.Messages()[0].icon, MessageIcon::Question);
    // The refused request is cleared too; left at 11, it would bring up the same message at the
    // next refresh.
    EXPECT_EQ(running.machine.State.KeyRequest.load(), 0);
}

} // namespace
} // namespace vantor
