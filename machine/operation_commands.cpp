// The homing, zero, coordinate, go-to, manual and back commands.
#include "machine/operation_commands.h"

#include "machine/card.h"
#include "machine/go_zero_runner.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "machine/manual_moves.h"
#include "machine/manual_operation.h"
#include "machine/manual_requests.h"
#include "platform/c_numbers.h"
#include "platform/prompter.h"

#include <optional>
#include <string_view>

namespace vantor {

namespace {

constexpr const char* kInfoCaption = "Vantor系统信息";
constexpr const char* kWarningCaption = "系统警告";
// SetCoordinateCommand puts 101 or 102 in Mode while its input box is open, then sets Mode to 0.
constexpr std::int32_t kModeRunning = 3;
constexpr std::int32_t kModeAskingX = 101;
constexpr std::int32_t kModeAskingY = 102;
constexpr const char* kErrorCaption = "错误提示";

bool BothAxesHomeEnabled(const MachineParams& p)
{
    return p.XHomeEnabled != 0 && p.YHomeEnabled != 0;
}

bool RunInProgressOrInterrupted(const MachineState& s)
{
    // An interrupted run counts too, whatever Mode holds at that moment, so both the go-to-zero
    // and loading-point commands are refused.
    return s.Mode.load() == kModeRunning || s.Interrupted.load();
}

// Takes the machine from the executor and the monitor and reads the inputs; false (with the
// monitor given back) when pause or emergency stop is active. An unsteady read counts as no
// input active.
bool TakeMachineUnlessPaused(MachineContext& machine)
{
    MachineState& s = machine.State;
    // The flag goes down before the wait, and the same holds for MonitorOn below. Waiting first
    // would let a worker begin another pass between the wait and the store. AutoRun stays off even
    // when the command is then refused.
    s.AutoRun.store(false);
    WaitExecutorIdle(machine);
    s.MonitorOn.store(false);
    WaitMonitorIdle(machine);
    const InputRead read = ReadInputs(machine);
    const std::uint32_t word = read.Stable ? read.Word : 0;
    s.InputImage.store(word);
    if (InputActive(machine.Params, InputFunction::PauseButton, word) ||
        InputActive(machine.Params, InputFunction::EmergencyStop, word)) {
        s.MonitorOn.store(true);
        return false;
    }
    // The monitor is still off here. A caller that gives up after this point must set MonitorOn
    // again itself.
    return true;
}

// The whole text must be one number (blanks around it aside): "abc" or "12,5" is no coordinate,
// and taking 0 or 12 for it would move the work origin where the operator never said.
std::optional<double> CoordinateOf(std::string_view text)
{
    // Empty or all-blank text finds no first character and gives no value. For a blank, "12.5" and
    // a tab, first is 1 and last is 4, so four characters from index 1 are kept.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t last = text.find_last_not_of(" \t");
    text = text.substr(first, last + 1 - first);
    std::size_t used = 0;
    const double value = ParseDouble(text, &used);
    if (used != text.size()) {
        return std::nullopt;
    }
    return value;
}

// A fresh homing or zero makes the old breakpoint meaningless.
void ForgetBreakpoint(MachineContext& machine)
{
    machine.State.ResumeAvailable.store(false);
    machine.State.BreakpointHoles.store(0);
    ClearOutputBits(machine, OutputFunctionMask(machine.Params, OutputFunction::PauseLamp));
}

} // namespace

bool HomingCommand(MachineContext& machine, GoZeroRunner& homing)
{
    MachineState& s = machine.State;
    // HomingRunning is tested first, so a repeated request during homing returns before AutoRun or
    // the monitor is touched.
    if (s.HomingRunning.load() || !TakeMachineUnlessPaused(machine)) {
        return false;
    }
    // With only one axis enabled, homing starts without a question. The question comes after the
    // machine was taken, so the monitor is off while it is open and a "no" has to turn it back on.
    if (BothAxesHomeEnabled(machine.Params) &&
        !machine.Messages.AskYesNo("多轴回零,您准备好了吗?", kInfoCaption)) {
        s.MonitorOn.store(true);
        return false;
    }
    EndManualMoveForHoming(machine);
    homing.Start();
    ForgetBreakpoint(machine);
    return true;
}

bool PhotoZeroCommand(MachineContext& machine, GoZeroRunner& homing)
{
    MachineState& s = machine.State;
    // A zero mask means no input is assigned to the sensor. This is checked before the machine is
    // taken, so that refusal has nothing to give back, unlike the home-enabled check further down.
    const bool sensorWired = machine.Params.InputMask[static_cast<std::size_t>(InputFunction::PreciseZero)] != 0;
    if (s.HomingRunning.load() || !sensorWired || !TakeMachineUnlessPaused(machine)) {
        return false;
    }
    if (!BothAxesHomeEnabled(machine.Params)) {
        s.MonitorOn.store(true);
        return false;
    }
    EndManualMoveForHoming(machine);
    // Set before Start, because the homing thread could otherwise begin without seeing the
    // request. SearchPhotoZero clears it once it is under way.
    s.PhotoZeroRequest.store(true);
    return homing.Start();
}

bool ZeroWorkCommand(MachineContext& machine)
{
    if (!machine.Messages.AskYesNo("每轴坐标都清零?", kInfoCaption)) {
        return false;
    }
    MachineState& s = machine.State;
    // Work position is machine position minus origin: at machine pulse 5000 the origin becomes
    // 5000 and the work coordinate 0. No axis moves.
    s.WorkOriginX.store(s.MachinePosX.load());
    s.WorkOriginY.store(s.MachinePosY.load());
    ForgetBreakpoint(machine);
    return true;
}

void SetCoordinateCommand(MachineContext& machine, int axis, const AskText& ask)
{
    MachineState& s = machine.State;
    if (s.Mode.load() == kModeRunning) {
        return;
    }
    s.MonitorOn.store(false);
    WaitMonitorIdle(machine);
    const bool onY = axis == kAxisY;
    s.Mode.store(onY ? kModeAskingY : kModeAskingX);
    const std::optional<std::string> text = ask(onY ? "请输入当前点的Y坐标" : "请输入当前点的X坐标");
    // A cancelled box gives no text, so the origin stays and no error is shown.
    if (text) {
        const std::optional<double> value = CoordinateOf(*text);
        // The empty test must come first, since it guards the dereference of value.
        if (!value || !SetCurrentPointCoordinate(machine, axis, *value)) {
            machine.Messages.Show(kBadCoordinate, kErrorCaption, MessageIcon::Error);
        }
    }
    // Cancelled, rejected and accepted input all pass through here; the mode from before the
    // question is not restored.
    s.Mode.store(0);
    s.MonitorOn.store(true);
}

bool GoZeroCommand(MachineContext& machine, GoZeroRunner& homing)
{
    if (RunInProgressOrInterrupted(machine.State)) {
        machine.Messages.Show("正在自动加工,不能执行此操作!", kWarningCaption, MessageIcon::Error);
        return false;
    }
    MoveToWorkZero(machine, homing);
    return true;
}

LoadingPointOutcome LoadingPointCommand(MachineContext& machine, GoZeroRunner& homing)
{
    if (RunInProgressOrInterrupted(machine.State)) {
        machine.Messages.Show("正在自动加工,不能进入其他模式!", kWarningCaption, MessageIcon::Error);
        return LoadingPointOutcome::Refused;
    }
    if (MoveToLoadingPoint(machine, homing) == LoadingPointResult::Moved) {
        return LoadingPointOutcome::Moved;
    }
    // Every result other than Moved leads to the dialog.
    return LoadingPointOutcome::OpenZeroPointDialog;
}

bool ManualOperationCommand(MachineContext& machine)
{
    MachineState& s = machine.State;
    // Only a running program refuses; unlike the go-to commands, an interrupted run does not.
    if (s.Mode.load() == kModeRunning) {
        machine.Messages.Show("正在自动加工,不能进入其他模式!", kWarningCaption, MessageIcon::Error);
        return false;
    }
    s.KeyRequest.store(manual::kEnterManual);
    s.Mode.store(0);
    return true;
}

void BackCommand(MachineContext& machine, GoZeroRunner& homing)
{
    MachineState& s = machine.State;
    s.MonitorOn.store(false);
    WaitMonitorIdle(machine);
    if (s.HomingRunning.load()) {
        // Homing is stopped before the axes, since a sequence still going could order another move
        // after the stops below.
        homing.Stop();
    }
    // The stops are only ordered here; the command does not wait for the axes to stand still.
    machine.MotionCard.DecelStop(kAxisX);
    machine.MotionCard.DecelStop(kAxisY);
    // Both axes were stopped, so no jog goes on: the next press on a manual panel starts afresh.
    s.Jogging.store(false);
    s.PanelJogAxis.store(0);
    s.JogDirX.store(0);
    s.JogDirY.store(0);
    s.MonitorOn.store(true);
    s.Mode.store(0);
    s.KeyRequest.store(manual::kLeaveManual);
}

} // namespace vantor
