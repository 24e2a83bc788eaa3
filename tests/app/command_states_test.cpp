// When the window's commands are enabled and checked.
#include "app/command_states.h"

#include "machine/machine_io.h"
#include "sim/standard_machine.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantor {
namespace {

// Checks the enabled and checked state of window commands as a function of a status snapshot, the
// machine parameters and the parameter lock. Each row starts from a default snapshot, changes what
// its case is about, and compares both results with the expected ones. A second test covers the
// move buttons, for which the function gives no answer. No machine runs here; the standard machine
// only supplies the parameters that tie output functions to bits.
TEST(CommandStates, FollowTheMachineStateAsTheTableSays)
{
    // The workshop machine leaves the drill motor unwired; a machine that wires it shows its state.
    MachineParams p = MakeStandardMachine().params;
    p.OutputMask[static_cast<std::size_t>(OutputFunction::DrillMotorOn)] = 1 << 15;
    // Both masks are looked up from p, so this must follow the change to OutputMask above; taken
    // earlier, the drill motor's mask would not contain bit 15.
    const std::uint32_t drillMotor = OutputFunctionMask(p, OutputFunction::DrillMotorOn);
    const std::uint32_t clamp = OutputFunctionMask(p, OutputFunction::ClampClose);
    const struct {
        const char* name;
        CommandId command;
        // Edits the row's snapshot. Some rows capture the masks by reference. The clamp-off row
        // switches on the drill motor instead of leaving all outputs at zero, so a test for any
        // output being on would wrongly show the clamp as checked.
        std::function<void(StatusSnapshot&)> set;
        bool parameterLock;
        // An empty value is an expectation too, not a field to skip: the comparison below succeeds
        // only if the function also returned an empty value. Commands without a check mark
        // therefore expect an empty Checked, not false.
        std::optional<bool> enabled;
        std::optional<bool> checked;
    } cases[] = {
        {"X selected", CommandId::SelectX, [](StatusSnapshot& s) { s.SelectedAxis = 1; }, false, true, true},
        {"Y not selected", CommandId::SelectY, [](StatusSnapshot& s) { s.SelectedAxis = 1; }, false, true, false},
        {"automatic on the main panel", CommandId::AutomaticMachining, [](StatusSnapshot&) {}, false, true, {}},
        {"automatic on a manual panel", CommandId::AutomaticMachining,
         [](StatusSnapshot& s) { s.ManualPanelMode = 1; }, false, false, {}},
        {"manual operation on a manual panel", CommandId::ManualOperation,
         [](StatusSnapshot& s) { s.ManualPanelMode = 2; }, false, false, {}},
        {"edit on the main panel", CommandId::ProgramEditing, [](StatusSnapshot&) {}, false, true, {}},
        {"back while homing", CommandId::Back, [](StatusSnapshot& s) { s.HomingRunning = true; }, false, false, {}},
        {"back otherwise", CommandId::Back, [](StatusSnapshot& s) { s.ManualPanelMode = 1; }, false, true, {}},
        {"zero X on the main panel", CommandId::ZeroX, [](StatusSnapshot&) {}, false, false, {}},
        {"zero Y on a manual panel", CommandId::ZeroY, [](StatusSnapshot& s) { s.ManualPanelMode = 2; }, false, true, {}},
        {"new during a run", CommandId::FileNew, [](StatusSnapshot& s) { s.Mode = 3; }, false, false, {}},
        {"diagnostics idle", CommandId::IoDiagnostics, [](StatusSnapshot&) {}, false, true, {}},
        {"photo zero during a run", CommandId::PhotoZero, [](StatusSnapshot& s) { s.Mode = 3; }, false, false, {}},
        {"part information during a run", CommandId::PartInformation, [](StatusSnapshot& s) { s.Mode = 3; }, false, false, {}},
        {"parameters locked", CommandId::BasicParameters, [](StatusSnapshot&) {}, true, false, {}},
        {"parameters unlocked", CommandId::XAxisParameters, [](StatusSnapshot&) {}, false, true, {}},
        {"parameters during a run", CommandId::OutputParameters, [](StatusSnapshot& s) { s.Mode = 3; }, false, false, {}},
        {"increment while homing", CommandId::Increment, [](StatusSnapshot& s) { s.HomingRunning = true; }, false, false, {}},
        {"drill motor on", CommandId::DrillMotor, [&](StatusSnapshot& s) { s.OutputImage = drillMotor; }, false, true, true},
        {"clamp off", CommandId::Clamp, [&](StatusSnapshot& s) { s.OutputImage = drillMotor; }, false, true, false},
        {"clamp on", CommandId::Clamp, [&](StatusSnapshot& s) { s.OutputImage = clamp; }, false, true, true},
        {"dry run", CommandId::DryRun, [](StatusSnapshot& s) { s.DryRun = true; }, false, true, true},
        {"save", CommandId::FileSave, [](StatusSnapshot&) {}, false, false, {}},
        {"pause stays available during a run", CommandId::Pause, [](StatusSnapshot& s) { s.Mode = 3; }, false, true, {}},
        {"copy has no handler", CommandId::EditCopy, [](StatusSnapshot&) {}, false, false, {}},
    };
    for (const auto& c : cases) {
        // A new snapshot for every row keeps one case's changes out of the next.
        StatusSnapshot snap;
        c.set(snap);
        const CommandState state = CommandStateOf(c.command, snap, p, c.parameterLock);
        EXPECT_EQ(state.Enabled, c.enabled) << c.name;
        EXPECT_EQ(state.Checked, c.checked) << c.name;
    }
}

// Empty means undecided, which differs from false: a caller that applied false here would disable
// the buttons and work against the refresh that decides on them from the selected axis.
TEST(CommandStates, MoveButtonsAreLeftToTheHoldToRunRefresh)
{
    const MachineParams p = MakeStandardMachine().params;
    for (const CommandId command : {CommandId::MoveMinus, CommandId::MovePlus, CommandId::FineMinus, CommandId::FinePlus}) {
        const CommandState state = CommandStateOf(command, StatusSnapshot{}, p, false);
        EXPECT_FALSE(state.Enabled.has_value());
        EXPECT_FALSE(state.Checked.has_value());
    }
}

} // namespace
} // namespace vantor
