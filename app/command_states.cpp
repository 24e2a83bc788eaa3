// The enabling and check rules of the window's commands.
#include "app/command_states.h"

#include "config/machine_params.h"
#include "machine/io_functions.h"
#include "machine/machine_io.h"

namespace vantor {

namespace {

// Turns a command id, a status snapshot and the parameters into enabled and checked values through
// one switch. It keeps no state, so the result depends only on the arguments and can be recomputed
// at each refresh. Output masks come from the parameters, so check marks follow the configured
// wiring.
constexpr std::int32_t kModeRun = 3;

bool OutputBitsOn(const StatusSnapshot& snap, const MachineParams& params, OutputFunction function)
{
    // One set bit of the mask is enough; a function whose mask is 0 reads as off.
    return (snap.OutputImage & OutputFunctionMask(params, function)) != 0;
}

} // namespace

CommandState CommandStateOf(CommandId command, const StatusSnapshot& snap, const MachineParams& params,
                            bool parameterLock)
{
    // Mode 0 enables the five commands that start work from the main panel, while ZeroX and ZeroY
    // need a nonzero mode.
    const bool mainPanel = snap.ManualPanelMode == 0;
    const bool notRunning = snap.Mode != kModeRun;
    switch (command) {
    // A SelectedAxis other than 1 or 2 leaves both axis buttons unchecked.
    case CommandId::SelectX:
        return {true, snap.SelectedAxis == 1};
    case CommandId::SelectY:
        return {true, snap.SelectedAxis == 2};
    case CommandId::Preview:
    case CommandId::AutomaticMachining:
    case CommandId::BreakpointMachining:
    case CommandId::ProgramEditing:
    case CommandId::ManualOperation:
        return {mainPanel, std::nullopt};
    case CommandId::Back:
        return {!snap.HomingRunning, std::nullopt};
    case CommandId::ZeroX:
    case CommandId::ZeroY:
        return {!mainPanel, std::nullopt};
    case CommandId::FileNew:
    case CommandId::IoDiagnostics:
    case CommandId::AxisDiagnostics:
    case CommandId::ZeroPointParameters:
    case CommandId::PhotoZero:
    case CommandId::PartInformation:
        return {notRunning, std::nullopt};
    case CommandId::BasicParameters:
    case CommandId::InputParameters:
    case CommandId::XAxisParameters:
    case CommandId::YAxisParameters:
    case CommandId::OutputParameters:
        // Both conditions must hold: with the lock set these stay disabled even when idle, while
        // the group above ignores the lock.
        return {notRunning && !parameterLock, std::nullopt};
    case CommandId::Increment:
        return {!snap.HomingRunning, std::nullopt};
    case CommandId::DrillMotor:
        // The check mark follows the output image, not the last command given.
        return {true, OutputBitsOn(snap, params, OutputFunction::DrillMotorOn)};
    case CommandId::Clamp:
        return {true, OutputBitsOn(snap, params, OutputFunction::ClampClose)};
    case CommandId::DryRun:
        return {true, snap.DryRun};
    case CommandId::FileSave:
        return {false, std::nullopt};
    case CommandId::MoveMinus:
    case CommandId::MovePlus:
    case CommandId::FineMinus:
    case CommandId::FinePlus:
        return {};
    // The document view's editing and drawing commands have no handler in this window.
    case CommandId::EditCut:
    case CommandId::EditCopy:
    case CommandId::EditPaste:
    case CommandId::Pan:
    case CommandId::Zoom:
    case CommandId::ShowAll:
    case CommandId::DrawingOnOff:
    case CommandId::ToolShapes:
        return {false, std::nullopt};
    default:
        // An id without a case is enabled, so a new command that has no handler must join the
        // disabled list above.
        return {true, std::nullopt};
    }
}

} // namespace vantor
