// Hold-to-run, mode-toolbar switching and the open request, in the order the toolbar's buttons
// are refreshed: move buttons, move kind, back (or manual operation on the main panel), open.
#include "app/frame_refresh.h"

#include "machine/machine_context.h"
#include "machine/manual_operation.h"
#include "machine/manual_requests.h"
#include "platform/prompter.h"

namespace vantor {

namespace {

// Turns held buttons and waiting requests into manual moves, a toolbar to load and an open-file
// flag. Each refresh first serves the move buttons of the toolbar on show, then a pending change
// of move kind, then a panel request and last the open request. Requests arrive through the
// machine state, and the results go back in one outcome.
std::optional<ModeToolbar> ToolbarFor(PanelChange change)
{
    switch (change) {
    case PanelChange::Main: return ModeToolbar::MainPanel;
    case PanelChange::Continuous: return ModeToolbar::ManualContinuous;
    case PanelChange::Step: return ModeToolbar::ManualStep;
    case PanelChange::None: break;
    }
    return std::nullopt;
}

bool ServeOpenRequest(MachineContext& machine)
{
    MachineState& s = machine.State;
    if (s.KeyRequest.load() != manual::kF3OnMainPanel)
        return false;
    // Cleared before the mode is tested, so a request refused during a run is dropped and its
    // message does not come back at the next refresh.
    s.KeyRequest.store(manual::kNoRequest);
    if (s.Mode.load() == 3) {
        machine.Messages.Show("程序正在运行!", kDefaultCaption, MessageIcon::Question);
        return false;
    }
    return true;
}

} // namespace

RefreshOutcome RefreshCommandStates(MachineContext& machine, ModeToolbar shown, HeldMoveButtons held)
{
    RefreshOutcome outcome;
    if (shown == ModeToolbar::ManualContinuous)
        outcome.MoveButtonsEnabled = RefreshContinuousButtons(machine, {held.Minus, held.Plus});
    else if (shown == ModeToolbar::ManualStep)
        outcome.MoveButtonsEnabled = RefreshStepButtons(machine, {held.FineMinus, held.FinePlus});

    const std::int32_t panel = machine.State.ManualPanelMode.load();
    // F4 on a manual panel leaves one of these two values.
    if (panel == manual::kPanelToContinuousPending || panel == manual::kPanelToStepPending)
        outcome.Toolbar = ToolbarFor(ToggleMoveKind(machine));
    // A panel request overrides the toolbar chosen just above, but only when it names one.
    if (const std::optional<ModeToolbar> toolbar = ToolbarFor(RefreshPanelRequest(machine)))
        outcome.Toolbar = toolbar;
    outcome.OpenFileDialog = ServeOpenRequest(machine);
    return outcome;
}

} // namespace vantor
