// The program view's keys and what each function key does on each panel.
#include "app/function_keys.h"

#include "machine/machine_context.h"
#include "machine/manual_operation.h"
#include "machine/manual_requests.h"

namespace vantor {

using namespace manual;

// Turns key presses and releases into request codes in the machine state, jogs, or commands handed
// back to the window. Arrows start and stop a jog directly, while F2 and F3 on a manual panel
// leave a held code that their release sets back to 0. Released function keys are sorted by the
// panel on show at that moment.
void ArrowKeyDown(MachineContext& machine, ArrowKey key)
{
    MachineState& s = machine.State;
    if (s.HomingRunning.load() || PauseInImage(machine)) {
        return;
    }
    // Stored before the tests below, so the arrow counts as held even where no jog may start; the
    // release clears it.
    s.KeyRequest.store(kArrowHeld);
    // A held key repeats its press, and the Jogging test keeps the repeats from starting the jog
    // again.
    if (!OnManualPanel(s) || s.Jogging.load() || s.Mode.load() == 3) {
        return;
    }
    const bool onX = key == ArrowKey::Left || key == ArrowKey::Right;
    // Right and Up count as positive, so Down gives the Y axis with direction -1.
    const int direction = (key == ArrowKey::Right || key == ArrowKey::Up) ? +1 : -1;
    StartJog(machine, onX ? kAxisX : kAxisY, direction, s.ManualPanelMode.load() == kPanelStep);
}

void ArrowKeyUp(MachineContext& machine)
{
    MachineState& s = machine.State;
    if (s.HomingRunning.load()) {
        return;
    }
    // In mode 3 a released arrow must not stop the machine, since the motion belongs to the run;
    // the request is cleared all the same.
    if (s.Mode.load() != 3) {
        StopManualMove(machine);
    }
    s.KeyRequest.store(0);
}

void FunctionKeyDown(MachineContext& machine, FunctionKey key)
{
    MachineState& s = machine.State;
    if (s.HomingRunning.load() || s.Jogging.load()) {
        return;
    }
    const std::int32_t panel = s.ManualPanelMode.load();
    if (key == FunctionKey::F2) {
        if (panel == kPanelMain) {
            s.KeyRequest.store(kF2OnMainPanel);
        } else if (panel == kPanelContinuous) {
            s.KeyRequest.store(kF2HeldContinuous);
        } else if (panel == kPanelStep) {
            s.KeyRequest.store(kF2HeldStep);
        }
    } else if (key == FunctionKey::F3) {
        // There is no main panel case here, because F3 makes its request there on release.
        if (panel == kPanelContinuous) {
            s.KeyRequest.store(kF3HeldContinuous);
        } else if (panel == kPanelStep) {
            s.KeyRequest.store(kF3HeldStep);
        }
    }
}

namespace {

KeyCommand MainPanelKeyUp(MachineState& s, FunctionKey key)
{
    switch (key) {
    case FunctionKey::F2:
        return KeyCommand::Preview;
    case FunctionKey::F3:
        // Opening goes through the request code instead of a returned command:
        // RefreshCommandStates picks it up and decides whether a file may be opened.
        s.KeyRequest.store(kF3OnMainPanel);
        return KeyCommand::None;
    case FunctionKey::F4:
        return KeyCommand::AutomaticMachining;
    case FunctionKey::F5:
        return KeyCommand::LoadingPoint;
    case FunctionKey::F6:
        return KeyCommand::None;
    case FunctionKey::F7:
        return KeyCommand::Pause;
    case FunctionKey::F8:
        return KeyCommand::ManualOperation;
    case FunctionKey::F9:
        return KeyCommand::ProgramEditing;
    }
    return KeyCommand::None;
}

KeyCommand ManualPanelKeyUp(MachineContext& machine, FunctionKey key)
{
    MachineState& s = machine.State;
    switch (key) {
    case FunctionKey::F2:
    case FunctionKey::F3:
        s.KeyRequest.store(0);  // lets the refresh stop a continuous move
        return KeyCommand::None;
    case FunctionKey::F4:
        // Only marks the change as pending; the next RefreshCommandStates sees either value and
        // calls ToggleMoveKind.
        s.ManualPanelMode.store(s.ManualPanelMode.load() == kPanelContinuous ? kPanelToContinuousPending
                                                                              : kPanelToStepPending);
        return KeyCommand::None;
    case FunctionKey::F5:
        return KeyCommand::LoadingPoint;
    case FunctionKey::F6:
        return KeyCommand::Homing;
    case FunctionKey::F7:
        return KeyCommand::ZeroWork;
    case FunctionKey::F8:
        return KeyCommand::IncrementBox;
    case FunctionKey::F9:
        // The panel is about to go, and with it the buttons that would stop a held move.
        StopManualMove(machine);
        s.KeyRequest.store(kLeaveManual);
        return KeyCommand::None;
    }
    return KeyCommand::None;
}

} // namespace

KeyCommand FunctionKeyUp(MachineContext& machine, FunctionKey key)
{
    MachineState& s = machine.State;
    if (s.HomingRunning.load()) {
        return KeyCommand::None;
    }
    if (s.ManualPanelMode.load() == kPanelMain) {
        return MainPanelKeyUp(s, key);
    }
    if (OnManualPanel(s)) {
        return ManualPanelKeyUp(machine, key);
    }
    // On a panel that is neither the main nor a manual one, a released key does nothing.
    return KeyCommand::None;
}

} // namespace vantor
