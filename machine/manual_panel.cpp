// Hold-to-run of the manual panels' move buttons, the panel requests, and the view's keys.
#include "machine/manual_operation.h"

#include "config/machine_params.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "machine/manual_requests.h"

namespace vantor {

namespace {

using namespace manual;

bool PauseInImage(const MachineContext& machine)
{
    const std::uint32_t image = machine.State.InputImage.load();
    return InputActive(machine.Params, InputFunction::PauseButton, image) ||
           InputActive(machine.Params, InputFunction::EmergencyStop, image);
}

bool OnManualPanel(const MachineState& s)
{
    const std::int32_t mode = s.ManualPanelMode.load();
    return mode == kPanelContinuous || mode == kPanelStep;
}

// Nothing when the refresh must leave the buttons alone; else whether they are enabled.
std::optional<bool> ButtonsEnabled(const MachineContext& machine)
{
    if (PauseInImage(machine)) {
        return std::nullopt;
    }
    return machine.State.SelectedAxis.load() != 0 && !machine.State.HomingRunning.load();
}

// Jogging is claimed before the move starts so that a second source cannot start another.
void StartJog(MachineContext& machine, int axis, int direction, bool step)
{
    machine.State.Jogging.store(true);
    if (step) {
        StartStepMove(machine, axis, direction);
    } else {
        StartContinuousMove(machine, axis, direction);
    }
}

// A held button keeps its move going; only a button let go may stop it. The move is remembered
// as the panel's, so that it ends with the button.
void StartPanelJogUnlessJogging(MachineContext& machine, int axis, int direction, bool step)
{
    if (!machine.State.Jogging.load()) {
        machine.State.PanelJogAxis.store(axis);
        StartJog(machine, axis, direction, step);
    }
}

// Ends the move the panel's buttons started, once no button can hold it any more. While homing
// runs the axes are the homing's (it stopped the jog before it began), so only the record of the
// jog goes.
void StopPanelJog(MachineContext& machine)
{
    MachineState& s = machine.State;
    if (s.PanelJogAxis.load() == 0) {
        return;
    }
    if (!s.HomingRunning.load()) {
        StopManualMove(machine);
        return;
    }
    s.Jogging.store(false);
    s.PanelJogAxis.store(0);
    s.JogDirX.store(0);
    s.JogDirY.store(0);
}

} // namespace

namespace {

// The key requests that stand for a held button, and whether the buttons make steps.
struct MoveButtons {
    std::int32_t negativeRequest;
    std::int32_t positiveRequest;
    bool step;
};

// The negative button's refresh runs first, as the buttons sit on the panel. Letting a button go
// with no key request pending stops the move, which can cut a step short. The positive step
// button's own release rule only frees the panel for the next press and lets its step run on.
std::optional<bool> RefreshMoveButtons(MachineContext& machine, HeldButtons held, MoveButtons buttons)
{
    const std::optional<bool> enabled = ButtonsEnabled(machine);
    if (!enabled) {
        return enabled;
    }
    if (!*enabled) {
        StopPanelJog(machine);
        return false;
    }
    MachineState& s = machine.State;
    const int axis = s.SelectedAxis.load();
    if (s.PanelJogAxis.load() != 0 && s.PanelJogAxis.load() != axis) {
        StopPanelJog(machine);
    }
    if (held.negative || s.KeyRequest.load() == buttons.negativeRequest) {
        StartPanelJogUnlessJogging(machine, axis, -1, buttons.step);
    } else if (s.Jogging.load() && !held.positive && s.KeyRequest.load() == 0) {
        StopManualMove(machine);
    }
    if (held.positive || s.KeyRequest.load() == buttons.positiveRequest) {
        StartPanelJogUnlessJogging(machine, axis, +1, buttons.step);
    } else if (s.Jogging.load() && !held.negative) {
        if (!buttons.step && s.KeyRequest.load() == 0) {
            StopManualMove(machine);
        } else if (buttons.step && s.KeyRequest.load() != buttons.negativeRequest) {
            s.Jogging.store(false);
            s.PanelJogAxis.store(0);
        }
    }
    return true;
}

} // namespace

std::optional<bool> RefreshContinuousButtons(MachineContext& machine, HeldButtons held)
{
    return RefreshMoveButtons(machine, held, {kF2HeldContinuous, kF3HeldContinuous, false});
}

std::optional<bool> RefreshStepButtons(MachineContext& machine, HeldButtons held)
{
    return RefreshMoveButtons(machine, held, {kF2HeldStep, kF3HeldStep, true});
}

PanelChange RefreshPanelRequest(MachineContext& machine)
{
    MachineState& s = machine.State;
    if (s.KeyRequest.load() == kEnterManual && s.ManualPanelMode.load() == kPanelMain) {
        s.KeyRequest.store(0);
        s.ManualPanelMode.store(kPanelContinuous);
        return PanelChange::Continuous;
    }
    if (s.KeyRequest.load() == kLeaveManual && s.ManualPanelMode.load() != kPanelMain) {
        if (s.Jogging.load() || s.PanelJogAxis.load() != 0) {
            StopManualMove(machine);
        }
        s.ManualPanelMode.store(kPanelMain);
        return PanelChange::Main;
    }
    return PanelChange::None;
}

PanelChange ToggleMoveKind(MachineContext& machine)
{
    MachineState& s = machine.State;
    std::int32_t mode = s.ManualPanelMode.load();
    if (mode == kPanelToContinuousPending) {
        mode = kPanelContinuous;
    } else if (mode == kPanelToStepPending) {
        mode = kPanelStep;
    }
    if (mode != kPanelContinuous && mode != kPanelStep) {
        return PanelChange::None;
    }
    StopPanelJog(machine);
    s.ManualPanelMode.store(mode == kPanelContinuous ? kPanelStep : kPanelContinuous);
    return mode == kPanelContinuous ? PanelChange::Step : PanelChange::Continuous;
}

void ArrowKeyDown(MachineContext& machine, ArrowKey key)
{
    MachineState& s = machine.State;
    if (s.HomingRunning.load() || PauseInImage(machine)) {
        return;
    }
    s.KeyRequest.store(kArrowHeld);
    if (!OnManualPanel(s) || s.Jogging.load() || s.Mode.load() == 3) {
        return;
    }
    const bool onX = key == ArrowKey::Left || key == ArrowKey::Right;
    const int direction = (key == ArrowKey::Right || key == ArrowKey::Up) ? +1 : -1;
    StartJog(machine, onX ? kAxisX : kAxisY, direction, s.ManualPanelMode.load() == kPanelStep);
}

void ArrowKeyUp(MachineContext& machine)
{
    MachineState& s = machine.State;
    if (s.HomingRunning.load()) {
        return;
    }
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
    return KeyCommand::None;
}

} // namespace vantor
