// The status monitor's event handler: operator inputs turned into actions, in a fixed order.
#include "machine/status_monitor.h"

#include "machine/card.h"
#include "machine/homing_launcher.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "machine/manual_moves.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace vantor {
namespace {

// Asks, in Chinese, whether the operator is ready to home several axes; HandleHomeButton starts
// homing only on a yes.
constexpr const char* kHomeSeveralAxes = "多轴回零,您准备好了吗?";

} // namespace

// A function with no port has mask 0: it is never pressed, released or latched.
bool CStsThread::Latched(InputFunction function) const
{
    // latch_ has the same bit layout as the input word, so two functions assigned to one port also
    // share one latch bit.
    return (latch_ & static_cast<std::uint32_t>(machine_.Params.InputMask[static_cast<std::size_t>(function)])) != 0;
}

bool CStsThread::Pressed(InputFunction function, std::uint32_t word) const
{
    // This tests a level against the latch, not an edge: it stays true at every change of the word
    // until a handler calls Latch. A handler that refuses an action can therefore leave the button
    // unlatched to have it tried again.
    return InputActive(machine_.Params, function, word) && !Latched(function);
}

bool CStsThread::Released(InputFunction function, std::uint32_t word) const
{
    // A press that was ignored, such as a jog button pushed in automatic mode, was never latched,
    // so letting go of it triggers no release action.
    return Latched(function) && !InputActive(machine_.Params, function, word);
}

void CStsThread::Latch(InputFunction function, bool on)
{
    const auto mask = static_cast<std::uint32_t>(machine_.Params.InputMask[static_cast<std::size_t>(function)]);
    // With latch_ 0x05 and mask 0x04, switching off leaves 0x01 and switching on leaves 0x05. A
    // mask of 0 changes nothing either way.
    latch_ = on ? latch_ | mask : latch_ & ~mask;
}

bool CStsThread::HandleInputChange(std::uint32_t word)
{
    // The selector goes first because the start, drill and jog handlers test AutoSwitch or
    // ManualSwitch, and must see the position that belongs to this same word.
    HandleAutoSwitch(word);
    // The start button is tried before the spot drill, and the second is skipped once the first
    // succeeds. A started run also skips the handlers below, so none of them moves an axis or
    // switches an output under it.
    if (TryStartRun(InputFunction::StartButton, false, word) || TryStartRun(InputFunction::SpotDrill, true, word)) {
        return true;
    }
    HandleDrillButtons(word);
    HandleJogButton(InputFunction::JogXPlus, kAxisX, 1, word);
    HandleJogButton(InputFunction::JogXMinus, kAxisX, -1, word);
    HandleJogButton(InputFunction::JogYPlus, kAxisY, 1, word);
    HandleJogButton(InputFunction::JogYMinus, kAxisY, -1, word);
    // The stops follow the jogs, so a pause held in this word has the last say over both axes and
    // the Drilling output.
    HandleStopButton(InputFunction::PauseButton, word);
    HandleStopButton(InputFunction::EmergencyStop, word);
    HandleZeroWork(word);
    HandleHomeButton(word);
    HandleZeroSearchButton(word);
    HandlePositionLock(word);
    return false;
}

// With no port both flags stay set from start-up; the first change of the input word after a
// selector was wired settles them from its level.
void CStsThread::HandleAutoSwitch(std::uint32_t word)
{
    constexpr InputFunction selector = InputFunction::AutoSwitchInput;
    MachineState& state = machine_.State;
    // An unwired selector would otherwise reach the last branch, read as inactive and clear
    // AutoSwitch, after which TryStartRun would refuse every start.
    if (machine_.Params.InputMask[static_cast<std::size_t>(selector)] == 0) {
        return;
    }
    if (Pressed(selector, word)) {
        Latch(selector, true);
        state.AutoSwitch.store(true);
        state.ManualSwitch.store(false);
    } else if (Released(selector, word)) {
        Latch(selector, false);
        state.AutoSwitch.store(false);
        state.ManualSwitch.store(true);
    } else if (state.AutoSwitch.load() && state.ManualSwitch.load()) {
        // No edge was found, yet both flags are still set. An active selector without its latch
        // would have counted as pressed above, so at start-up this branch normally finds it
        // inactive and leaves manual mode on.
        if (InputActive(machine_.Params, selector, word)) {
            state.ManualSwitch.store(false);
        } else {
            state.AutoSwitch.store(false);
        }
    }
}

// The start buttons are never latched: a later change while one is still held tries again.
bool CStsThread::TryStartRun(InputFunction button, bool singleHole, std::uint32_t word)
{
    MachineState& state = machine_.State;
    if (!Pressed(button, word) || !state.AutoSwitch.load()) {
        return false;
    }
    // A run needs the main panel (0), no preview and no run already under way; 3 is the Mode this
    // method sets itself.
    if (state.ManualPanelMode.load() != 0 || state.PreviewRunning.load() || state.Mode.load() == 3) {
        return false;
    }
    // Pass tests MonitorOn again after the handlers, so clearing it here keeps the material alarm
    // and the axis guards from commanding anything once the run owns the machine.
    state.MonitorOn.store(false);
    state.Mode.store(3);
    state.Interrupted.store(false);
    state.RunStartTicks.store(machine_.Timing.Ticks());
    state.CounterFrequency.store(machine_.Timing.Frequency());
    state.RunNumber.fetch_add(1);
    state.AutoRun.store(true);
    state.SingleHole.store(singleHole);
    return true;
}

void CStsThread::HandleDrillButtons(std::uint32_t word)
{
    const MachineParams& params = machine_.Params;
    const bool manual = machine_.State.ManualSwitch.load();
    const std::uint32_t fastDown = OutputFunctionMask(params, OutputFunction::FastDown);
    const std::uint32_t slowDown = OutputFunctionMask(params, OutputFunction::SlowDown);
    const std::uint32_t up = OutputFunctionMask(params, OutputFunction::FastUp) |
                             OutputFunctionMask(params, OutputFunction::SlowUp);

    // Only the press needs manual mode. The release branch does not test it, so turning the
    // selector while the button is held still lets the release switch the outputs off.
    if (Pressed(InputFunction::DrillRaiseButton, word) && manual) {
        Latch(InputFunction::DrillRaiseButton, true);
        ChangeOutputBits(machine_, up, fastDown | slowDown);
    } else if (Released(InputFunction::DrillRaiseButton, word)) {
        Latch(InputFunction::DrillRaiseButton, false);
        ClearOutputBits(machine_, up);
    }
    if (Pressed(InputFunction::DrillLowerButton, word) && manual) {
        Latch(InputFunction::DrillLowerButton, true);
        // Raise is handled before lower, so if both buttons are pressed in one word the up outputs
        // go on and are then cleared here, leaving fastDown on.
        ChangeOutputBits(machine_, fastDown, up);
    } else if (Released(InputFunction::DrillLowerButton, word)) {
        Latch(InputFunction::DrillLowerButton, false);
        ClearOutputBits(machine_, fastDown);
    }
}

// A refused jog (soft limit, pause, emergency stop) stays unlatched, so it is tried again at the
// next change of the input word.
void CStsThread::HandleJogButton(InputFunction button, int axis, int direction, std::uint32_t word)
{
    MachineState& state = machine_.State;
    if (Pressed(button, word) && state.ManualSwitch.load()) {
        if (StartExternalJog(machine_, axis, direction, word)) {
            Latch(button, true);
        }
    } else if (Released(button, word)) {
        Latch(button, false);
        // Reached only for a jog that really started, since a refused one has no latch. The
        // direction goes back to 0 afterwards, and the limit guards react only to -1 or 1.
        machine_.MotionCard.DecelStop(axis);
        (axis == kAxisY ? state.JogDirY : state.JogDirX).store(0);
        state.Mode.store(0);
    }
}

// Pause and emergency stop act on every change of the input word while they are held.
void CStsThread::HandleStopButton(InputFunction button, std::uint32_t word)
{
    if (InputActive(machine_.Params, button, word)) {
        // The stop itself ignores the latch; it is kept so that LatchWord shows the button as held
        // and the release can be recognised.
        Latch(button, true);
        machine_.MotionCard.DecelStop(kAxisX);
        machine_.MotionCard.DecelStop(kAxisY);
        ClearOutputBits(machine_, OutputFunctionMask(machine_.Params, OutputFunction::Drilling));
        machine_.State.Mode.store(0);
    } else if (Released(button, word)) {
        Latch(button, false);
    }
}

void CStsThread::HandleZeroWork(std::uint32_t word)
{
    MachineState& state = machine_.State;
    if (Pressed(InputFunction::ZeroWorkButton, word)) {
        Latch(InputFunction::ZeroWorkButton, true);
        // Work position is machine position minus origin, so at machine position 12000 the origin
        // becomes 12000 and the work position 0. The latch keeps other input changes from moving
        // the origin again while the button is held.
        state.WorkOriginX.store(state.MachinePosX.load());
        state.WorkOriginY.store(state.MachinePosY.load());
    } else if (Released(InputFunction::ZeroWorkButton, word)) {
        Latch(InputFunction::ZeroWorkButton, false);
    }
}

void CStsThread::HandleHomeButton(std::uint32_t word)
{
    MachineState& state = machine_.State;
    if (Released(InputFunction::HomeButton, word)) {
        Latch(InputFunction::HomeButton, false);
    }
    if (!Pressed(InputFunction::HomeButton, word) || state.HomingRunning.load()) {
        return;
    }
    state.AutoRun.store(false);
    state.MonitorOn.store(false);
    // The pass that called this handler compares later words with InputImage, so it is refreshed
    // before the question blocks the thread. An unstable read stores 0, which makes any active
    // input count as a change afterwards.
    const InputRead read = ReadInputs(machine_);
    state.InputImage.store(read.Stable ? read.Word : 0);
    const bool bothEnabled = machine_.Params.XHomeEnabled != 0 && machine_.Params.YHomeEnabled != 0;
    // The question appears only when both axes have homing enabled; otherwise the monitor is
    // simply switched on again below.
    if (bothEnabled && machine_.Messages.AskYesNo(kHomeSeveralAxes, kDefaultCaption, MessageIcon::Question)) {
        EndManualMoveForHoming(machine_);
        homing_.StartHoming(machine_);
        // MonitorOn stays false on this path, because the machine now belongs to homing.
        return;
    }
    state.MonitorOn.store(true);
}

void CStsThread::HandleZeroSearchButton(std::uint32_t word)
{
    MachineState& state = machine_.State;
    if (Pressed(InputFunction::ZeroSearchButton, word)) {
        // The press is only remembered; the search starts when the button is let go.
        Latch(InputFunction::ZeroSearchButton, true);
        return;
    }
    if (!Released(InputFunction::ZeroSearchButton, word)) {
        return;
    }
    // Cleared before the homing test, so a release during homing is used up and does not start a
    // search later.
    Latch(InputFunction::ZeroSearchButton, false);
    if (state.HomingRunning.load()) {
        return;
    }
    state.AutoRun.store(false);
    state.MonitorOn.store(false);
    if (machine_.Params.XHomeEnabled != 0 && machine_.Params.YHomeEnabled != 0) {
        EndManualMoveForHoming(machine_);
        // Set before StartHoming, so the request is already in place when homing begins.
        state.PhotoZeroRequest.store(true);
        homing_.StartHoming(machine_);
        return;
    }
    state.MonitorOn.store(true);
}

// The point under the tool keeps its work coordinates however the machine moved while locked.
void CStsThread::HandlePositionLock(std::uint32_t word)
{
    MachineState& state = machine_.State;
    if (Pressed(InputFunction::PositionLock, word)) {
        Latch(InputFunction::PositionLock, true);
        // With machine position 5000 and origin 2000, 3000 is remembered. If the lock is released
        // at 8000, the origin becomes 8000 - 3000 = 5000 and the work position is 3000 again.
        lockedWorkX_ = state.MachinePosX.load() - state.WorkOriginX.load();
        lockedWorkY_ = state.MachinePosY.load() - state.WorkOriginY.load();
        state.PositionLocked.store(true);
    } else if (Released(InputFunction::PositionLock, word)) {
        Latch(InputFunction::PositionLock, false);
        state.WorkOriginX.store(state.MachinePosX.load() - lockedWorkX_);
        state.WorkOriginY.store(state.MachinePosY.load() - lockedWorkY_);
        state.PositionLocked.store(false);
    }
}

} // namespace vantor
