// The operation commands of the window.
#include "app/command_dispatch.h"

#include "app/frame_commands.h"
#include "app/workers.h"
#include "config/last_program_file.h"
#include "language/program_document.h"
#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/manual_operation.h"
#include "machine/manual_requests.h"
#include "machine/operation_commands.h"
#include "machine/run_commands.h"
#include "platform/c_numbers.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

#include <utility>

namespace vantor {

namespace {

// Turns the window's commands and keys into calls on the machine, the workers, the document, the
// external editor and the shell. Execute tries its own cases first, then the frame commands, then
// the dialogs; its result tells whether the command was recognised, not whether it succeeded. A
// released function key may yield a command, which goes through Execute like one from the window.
// Creating or opening a program changes the document, the executor and the remembered path
// together and then tells the shell. Mode, requests and breakpoint count live in the shared
// MachineState.
constexpr std::int32_t kModeRun = 3;
// Held only while the breakpoint box is open; the mode found before is put back as soon as the box
// returns.
constexpr std::int32_t kModeAskingBreakpoint = 103;
constexpr const char* kRunningRefusal = "正在自动加工,不能进入其他模式!";

// An interrupted run counts as well, so a program that is stopped halfway can neither be edited
// nor replaced by opening another.
bool RunInProgressOrInterrupted(const MachineState& s)
{
    return s.Mode.load() == kModeRun || s.Interrupted.load();
}

std::optional<FunctionKey> FunctionKeyOf(ViewKey key)
{
    switch (key) {
    case ViewKey::F2: return FunctionKey::F2;
    case ViewKey::F3: return FunctionKey::F3;
    case ViewKey::F4: return FunctionKey::F4;
    case ViewKey::F5: return FunctionKey::F5;
    case ViewKey::F6: return FunctionKey::F6;
    case ViewKey::F7: return FunctionKey::F7;
    case ViewKey::F8: return FunctionKey::F8;
    case ViewKey::F9: return FunctionKey::F9;
    // Arrow keys end here with an empty result, so a caller must rule them out before it
    // dereferences.
    default: return std::nullopt;
    }
}

std::optional<ArrowKey> ArrowKeyOf(ViewKey key)
{
    switch (key) {
    case ViewKey::Left: return ArrowKey::Left;
    case ViewKey::Right: return ArrowKey::Right;
    case ViewKey::Up: return ArrowKey::Up;
    case ViewKey::Down: return ArrowKey::Down;
    default: return std::nullopt;
    }
}

std::optional<CommandId> CommandOfKey(KeyCommand command)
{
    switch (command) {
    case KeyCommand::Preview: return CommandId::Preview;
    case KeyCommand::AutomaticMachining: return CommandId::AutomaticMachining;
    case KeyCommand::LoadingPoint: return CommandId::LoadingPoint;
    case KeyCommand::Homing: return CommandId::Homing;
    case KeyCommand::Pause: return CommandId::Pause;
    case KeyCommand::ZeroWork: return CommandId::ZeroWork;
    case KeyCommand::ManualOperation: return CommandId::ManualOperation;
    case KeyCommand::IncrementBox: return CommandId::Increment;
    case KeyCommand::ProgramEditing: return CommandId::ProgramEditing;
    // With None listed and no default, a compiler that checks enum switches can point out a new
    // KeyCommand that was not mapped.
    case KeyCommand::None: break;
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& path)
{
    // "/data/part.txt" gives "/data", and a bare "part.txt" gives ".". For "/part.txt" the result
    // is empty, which still joins to a correct path when a slash and a name are appended.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

std::string EditorBeside(const std::string& programPath) { return FolderOf(programPath) + "/vantor-scribe"; }

CommandDispatch::CommandDispatch(MachineContext& machine, Workers& workers, CMardekDoc& doc, Launcher& launcher,
                                 std::string editor, OperatorShell& shell)
    : machine_(machine), workers_(workers), doc_(doc), launcher_(launcher), editor_(std::move(editor)), shell_(shell)
{
}

WorkerStoppers CommandDispatch::Stoppers()
{
    // Both functions capture this, so the stoppers must not outlive the dispatcher. Nothing is
    // stopped here; that happens when the called operation invokes one of them.
    return WorkerStoppers{[this] { workers_.Homing().Stop(); }, [this] { shell_.StopPreview(); }};
}

bool CommandDispatch::Execute(CommandId command)
{
    MachineState& s = machine_.State;
    switch (command) {
    case CommandId::AutomaticMachining:
        StartAutomaticMachining(machine_, Stoppers());
        return true;
    case CommandId::BreakpointMachining:
        BreakpointMachining();
        return true;
    case CommandId::Pause:
        PauseMachining(machine_, Stoppers());
        return true;
    case CommandId::Stop:
        StopMachining(machine_, Stoppers());
        shell_.FocusView();
        return true;
    case CommandId::ManualOperation:
        ManualOperationCommand(machine_);
        return true;
    case CommandId::Back:
        BackCommand(machine_, workers_.Homing());
        return true;
    case CommandId::LoadingPoint:
        LoadingPoint();
        return true;
    case CommandId::Homing:
        HomingCommand(machine_, workers_.Homing());
        return true;
    case CommandId::PhotoZero:
        PhotoZeroCommand(machine_, workers_.Homing());
        return true;
    case CommandId::ZeroWork:
        ZeroWorkCommand(machine_);
        return true;
    case CommandId::Increment:
        Increment();
        return true;
    case CommandId::MoveKind:
        MoveKind();
        return true;
    case CommandId::SetX:
        SetCoordinate(kAxisX);
        return true;
    case CommandId::SetY:
        SetCoordinate(kAxisY);
        return true;
    case CommandId::GoWorkZero:
        GoZeroCommand(machine_, workers_.Homing());
        return true;
    case CommandId::OpenCutterDxf:
        return true;
    case CommandId::Preview:
        // On any other panel the command is taken and does nothing, yet it still counts as
        // recognised.
        if (s.ManualPanelMode.load() == manual::kPanelMain)
            shell_.StartPreview();
        return true;
    case CommandId::ProgramEditing:
        EditProgram();
        return true;
    case CommandId::FileNew:
        NewProgram();
        return true;
    case CommandId::FileOpen:
        RequestOpen();
        return true;
    case CommandId::FileSaveAs:
        shell_.ShowSaveAsDialog();
        return true;
    case CommandId::AppExit:
        shell_.CloseWindow();
        return true;
    default:
        break;
    }
    // The dialogs are tried only when the frame commands did not know the command; false from both
    // makes Execute return false.
    return ExecuteFrameCommand(command) || ExecuteDialogCommand(command);
}

bool CommandDispatch::ExecuteFrameCommand(CommandId command)
{
    MachineState& s = machine_.State;
    switch (command) {
    case CommandId::SelectX:
        ToggleSelectedAxis(s, 1);
        return true;
    case CommandId::SelectY:
        ToggleSelectedAxis(s, 2);
        return true;
    case CommandId::ZeroX:
        ZeroAxisAtCurrentPoint(machine_, kAxisX);
        return true;
    case CommandId::ZeroY:
        ZeroAxisAtCurrentPoint(machine_, kAxisY);
        return true;
    case CommandId::DrillMotor:
        ToggleOutput(machine_, OutputFunction::DrillMotorOn);
        return true;
    // Two commands share one toggle, so either of them undoes what the other did.
    case CommandId::Clamp:
    case CommandId::ClampButton:
        ToggleOutput(machine_, OutputFunction::ClampClose);
        return true;
    case CommandId::DryRun:
        ToggleDryRun(s);
        return true;
    case CommandId::SpeedUp:
        shell_.FocusView();
        RaiseSpeedOverride(s);
        return true;
    case CommandId::SpeedDown:
        shell_.FocusView();
        LowerSpeedOverride(s);
        return true;
    case CommandId::DrillingLamp:
        return true;
    default:
        return false;
    }
}

bool CommandDispatch::ExecuteDialogCommand(CommandId command)
{
    switch (command) {
    case CommandId::IoDiagnostics:
    case CommandId::AxisDiagnostics:
        // Only the two diagnostics dialogs run with the monitor paused; the group below opens
        // without touching it. Capturing by reference relies on the dialog being shown before
        // WithMonitorPaused returns.
        WithMonitorPaused(machine_, [&] { shell_.ShowDialog(command); });
        return true;
    case CommandId::ZeroPointParameters:
    case CommandId::PartInformation:
    case CommandId::BasicParameters:
    case CommandId::InputParameters:
    case CommandId::OutputParameters:
    case CommandId::XAxisParameters:
    case CommandId::YAxisParameters:
    case CommandId::OpenProcam:
    case CommandId::OpenDrillDxf:
    case CommandId::About:
    case CommandId::HelpTopics:
        shell_.ShowDialog(command);
        return true;
    default:
        return false;
    }
}

void CommandDispatch::BreakpointMachining()
{
    MachineState& s = machine_.State;
    // Remembered because the box can be opened in different modes, and the start that follows must
    // see the real mode and not 103.
    const std::int32_t mode = s.Mode.load();
    s.Mode.store(kModeAskingBreakpoint);
    const std::optional<std::string> text = shell_.AskValue(
        "请输入已经钻孔孔数,将从下一个点开始钻孔", Format("%d", static_cast<int>(s.HolesDrilled.load())));
    s.Mode.store(mode);
    // Cancelling leaves `text` empty and starts nothing. The box suggests the holes counted so
    // far: with 120 drilled, confirming it unchanged passes 120, and the prompt promises drilling
    // from the next point.
    if (text)
        StartBreakpointMachining(machine_, ParseLong(*text), Stoppers());
}

void CommandDispatch::Increment()
{
    // A cancelled box moves nothing, whereas a confirmed empty text is still passed on to
    // IncrementMove.
    if (const std::optional<std::string> text = shell_.AskValue("增量", ""))
        IncrementMove(machine_, *text);
}

void CommandDispatch::SetCoordinate(int axis)
{
    // The machine command chooses the title and decides whether to ask at all; the lambda only
    // lends it the shell's input box.
    SetCoordinateCommand(machine_, axis,
                         [this](const std::string& title) { return shell_.AskValue(title, ""); });
}

void CommandDispatch::LoadingPoint()
{
    const LoadingPointOutcome outcome = LoadingPointCommand(machine_, workers_.Homing());
    // A refusal changes nothing on screen. The other outcomes end in a redraw, which comes after
    // the zero-point dialog so that it can show what was entered there.
    if (outcome == LoadingPointOutcome::Refused)
        return;
    if (outcome == LoadingPointOutcome::OpenZeroPointDialog)
        shell_.ShowDialog(CommandId::ZeroPointParameters);
    shell_.RedrawView();
}

void CommandDispatch::MoveKind()
{
    switch (ToggleMoveKind(machine_)) {
    case PanelChange::Step:
        shell_.ShowModeToolbar(ModeToolbar::ManualStep);
        break;
    case PanelChange::Continuous:
        shell_.ShowModeToolbar(ModeToolbar::ManualContinuous);
        break;
    // When the toggle reports neither kind, the toolbar stays as it was.
    default:
        break;
    }
}

void CommandDispatch::EditProgram()
{
    if (RunInProgressOrInterrupted(machine_.State)) {
        machine_.Messages.Show(kRunningRefusal, kDefaultCaption, MessageIcon::Error);
        return;
    }
    std::vector<std::string> arguments;
    // Without an open document the editor starts with no argument instead of an empty one.
    if (!documentPath_.empty())
        arguments.push_back(documentPath_);
    if (!launcher_.Start(editor_, arguments))
        machine_.Messages.Show("执行程序操作失败！");
}

void CommandDispatch::NewProgram()
{
    doc_.ClearDocument();
    doc_.Values.PlateSizeX = 0;
    doc_.Values.PlateSizeY = 0;
    doc_.ProgramLoaded = true;
    // Cleared before EditProgram runs, as that passes this path on: the editor must start without
    // the file of the previous program.
    documentPath_.clear();
    workers_.Executor().ForgetProgram();
    shell_.DocumentChanged(documentPath_);
    EditProgram();
}

void CommandDispatch::RequestOpen()
{
    MachineState& s = machine_.State;
    // No file is opened here. The request is left in the shared state for whoever polls it, and
    // OpenDocument does the work once a path is known.
    s.KeyRequest.store(manual::kF3OnMainPanel);
    s.ResumeAvailable.store(false);
    // Drops the skip count that reopening the last program may have set; otherwise a newly chosen
    // program could begin partway through.
    s.BreakpointHoles.store(0);
}

bool CommandDispatch::OpenDocument(const std::string& path)
{
    MachineState& s = machine_.State;
    WriteLastProgramPath(machine_.Files, path);
    doc_.Values.PlateSizeX = 0;
    doc_.Values.PlateSizeY = 0;
    // Takes back the request that RequestOpen posted, so it is not served a second time.
    s.KeyRequest.store(manual::kNoRequest);
    if (RunInProgressOrInterrupted(s)) {
        machine_.Messages.Show("程序正在运行!您不能打开文件?");
        return false;
    }
    doc_.ReloadGuard = 0;
    const bool loaded = doc_.LoadFile(path);
    // Done for both outcomes, because the load has already replaced or disturbed the document the
    // executor knew.
    workers_.Executor().ForgetProgram();
    if (!loaded) {
        documentPath_.clear();
        doc_.ClearDocument();
        doc_.ProgramLoaded = true;
        // After a failed load the document is emptied and the open request is posted again, so the
        // operator can choose another file.
        s.KeyRequest.store(manual::kF3OnMainPanel);
        shell_.DocumentChanged(documentPath_);
        return false;
    }
    // Set only after a successful load, so EditProgram does not hand the editor a file that could
    // not be read.
    documentPath_ = path;
    shell_.DocumentChanged(documentPath_);
    return true;
}

void CommandDispatch::KeyDown(ViewKey key)
{
    // Arrows act on the press and end on the release, so every arrow press needs its KeyUp. Of the
    // function keys only F2 and F3 do anything on the press.
    if (const std::optional<ArrowKey> arrow = ArrowKeyOf(key)) {
        ArrowKeyDown(machine_, *arrow);
        return;
    }
    if (key == ViewKey::F2 || key == ViewKey::F3)
        FunctionKeyDown(machine_, *FunctionKeyOf(key));
}

void CommandDispatch::KeyUp(ViewKey key)
{
    if (ArrowKeyOf(key)) {
        ArrowKeyUp(machine_);
        return;
    }
    // Any key that is not an arrow must be one that FunctionKeyOf maps, here F2 to F9, because
    // dereferencing an empty optional is undefined behaviour.
    const KeyCommand command = FunctionKeyUp(machine_, *FunctionKeyOf(key));
    // FunctionKeyUp may have done all the work itself; None then maps to nothing and no command
    // follows.
    if (const std::optional<CommandId> id = CommandOfKey(command))
        Execute(*id);
}

} // namespace vantor
