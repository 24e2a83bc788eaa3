// The program document: a loaded part program's lines, its compiled steps and its file identity.
#include "app/program_document.h"

#include "config/last_program_file.h"
#include "machine/io_functions.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "machine/machine_io.h"
#include "machine/manual_requests.h"
#include "platform/launcher.h"
#include "platform/posix/file_io.h"
#include "platform/posix/regular_file_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace vantor {
namespace {

constexpr std::int32_t kModeRun = 3;

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::optional<ProgramReadFailure> FailureOf(const BasicRegularFileRead<ProgramBytes>& read)
{
    using Status = RegularFileStatus;
    using Reason = ProgramReadFailure::Reason;
    switch (read.status) {
    case Status::Read: return std::nullopt;
    case Status::CannotOpen: return ProgramReadFailure{Reason::CannotOpen, read.error};
    case Status::NotRegularFile: return ProgramReadFailure{Reason::NotRegularFile, 0};
    case Status::TooLarge: return ProgramReadFailure{Reason::TooLarge, 0};
    case Status::ReadFailed: return ProgramReadFailure{Reason::ReadFailed, read.error};
    }
    return ProgramReadFailure{};
}

// Compiles each canonical line as the expansion writes it.
class CompilingSink final : public CanonicalLineSink {
public:
    explicit CompilingSink(ProgramCompiler& compiler) : compiler_(compiler) {}
    void Write(std::string_view text, std::int32_t line) override { compiler_.CompileStatement(text, line); }
    void WriteMove(const CanonicalMove& move, std::int32_t line) override { compiler_.CompileMove(move, line); }

private:
    ProgramCompiler& compiler_;
};

} // namespace

std::string DescribeReadFailure(const ProgramReadFailure& failure)
{
    using Reason = ProgramReadFailure::Reason;
    switch (failure.Why) {
    case Reason::NotRegularFile: return "not a regular file";
    case Reason::TooLarge: return "larger than " + std::to_string(kMaxProgramFileBytes >> 20) + " MiB";
    case Reason::CannotOpen:
    case Reason::ReadFailed: break;
    }
    return failure.Error != 0 ? std::strerror(failure.Error) : "read failed";
}

CMardekDoc::CMardekDoc(MachineContext& machine, const DataFiles& files)
    : machine_(machine),
      files_(files),
      compileBoxes_(machine.Messages),
      compiler_(CompilerContext{machine.Params, compileBoxes_, Program, Tools, Compiler, Values})
{
}

void CMardekDoc::ClearDocument()
{
    Program.Clear();
    FileLines.clear();
    CanonicalLines.clear();
    Tools.clear();
    Checker.SourceLines.clear();
    machine_.State.Drilled.Clear();
    machine_.State.RedrawRequest = true;
}

bool CMardekDoc::RunBlocked() const
{
    const MachineState& s = machine_.State;
    return s.Mode.load() == kModeRun || s.Interrupted.load();
}

bool CMardekDoc::OpenDocument(const std::string& path)
{
    // Refused before anything is touched: the run in progress keeps its program, its plate size
    // and the last-program record that a restart would reopen.
    if (RunBlocked()) {
        machine_.Messages.Show(kOpenRefusal);
        return false;
    }
    WriteLastProgramPath(files_, path);
    machine_.State.KeyRequest.store(manual::kNoRequest);
    ReloadGuard = 0;
    if (LoadFile(path)) {
        path_ = path;
        return true;
    }
    path_.clear();
    ClearDocument();
    ProgramLoaded = true;
    machine_.State.KeyRequest.store(manual::kF3OnMainPanel);
    return false;
}

bool CMardekDoc::LoadFile(const std::string& path)
{
    ClearDocument();
    auto read = ReadRegularFileAs<ProgramBytes>(path, kMaxProgramFileBytes);
    ReadFailure = FailureOf(read);
    if (ReadFailure)
        return false;
    LoadLines(ProgramLines(std::move(read.content)), ReadFileStatus(path));
    return true;
}

void CMardekDoc::Load(std::string_view bytes, const std::optional<FileStatus>& status)
{
    LoadLines(ProgramLines(bytes), status);
}

void CMardekDoc::LoadLines(ProgramLines lines, const std::optional<FileStatus>& status)
{
    ClearDocument();
    Status = status;
    if (Status)
        FileTimeText = FormatFileTime(Status->Modified);
    ResetForLoad();
    const MachineParams& params = machine_.Params;
    Tools.push_back(CTArray{1, kRoundTool, params.PreviewDrillRadius, Values.ToolDrawU, Values.ToolDrawV,
                            Values.CurrentToolAngle});
    FileLines = std::move(lines);

    // A syntax error is told, and the lines checked before it still load.
    if (KeepStageResults) {
        SyntaxPassed = RunSyntaxCheck(Checker, FileLines, machine_.Messages);
        ResetForStages();
        LoadPipeline();
    } else {
        ResetForStages();
        LoadPipelineStreamed();
    }

    MachineState& state = machine_.State;
    const auto holes = static_cast<std::uint32_t>(compiler_.FinishProgram());
    state.TotalHoles = holes;
    if (state.HolesDrilled >= holes)
        state.HolesDrilled = 0;
    SaveCounters(machine_, CountersAll);

    state.CurrentLine = 0;
    ReloadGuard = 0;
    ProgramLoaded = true;
    state.RedrawRequest = true;
}

// What the open step resets before the load: the plate, the tool drawn, the per-program values.
void CMardekDoc::ResetForLoad()
{
    Values.PlateSizeX = 0;
    Values.PlateSizeY = 0;
    Values.ToolDrawR = machine_.Params.PreviewDrillRadius;
    Values.MaxToolExtent = machine_.Params.PreviewDrillRadius;
    Values.RepositionX = 0;
    Values.RepositionY = 0;
    ResetRepositioning();
    Values.CurrentTool = 0;
    Compiler.Carry = 0;
}

// What the stages start from, whatever a box shown by the syntax check let happen meanwhile.
void CMardekDoc::ResetForStages()
{
    Values.MaxToolExtent = machine_.Params.PreviewDrillRadius;
    Compiler.Carry = 0;
    ResetRepositioning();
}

void CMardekDoc::ResetRepositioning()
{
    MachineState& state = machine_.State;
    state.RepositionShiftX = 0;
    state.RepositionShiftY = 0;
    state.Repositioned = false;
}

void CMardekDoc::LoadPipeline()
{
    BeginStages();
    if (ParseFrontEnd(Checker.CheckedLines, machine_.Messages, FrontEnd))
        ExpandFrontEnd(FrontEnd, machine_.Messages, Expansion);
    FinishStages();
}

// The syntax check and the parse in one pass over the file's lines, so that the checked lines
// never pile up; the outcome is that of the syntax check followed by LoadPipeline.
void CMardekDoc::LoadPipelineStreamed()
{
    BeginStages();
    if (CheckAndParse(Checker, FileLines, machine_.Messages, FrontEnd, SyntaxPassed))
        CompileWhileExpanding();
    FrontEnd.statements = StatementTable();
    if (FrontEnd.Loadable())
        FinishCompile();
}

// The expansion and the compile in one pass, so that the canonical lines never pile up. Were the
// expansion refused, the compile would not have run: what it did is then undone and its boxes
// never shown; otherwise they are shown after the expansion, where they come in LoadPipeline.
void CMardekDoc::CompileWhileExpanding()
{
    const ToolTable tools = Tools;
    const ProgramValues values = Values;
    const CompilerState state = Compiler;
    Program.ReserveMore(std::min(FrontEnd.statements.Count(), MaxSteps));
    CompilingSink sink(compiler_);
    compileBoxes_.Hold();
    ExpandFrontEnd(FrontEnd, sink, machine_.Messages, Expansion);
    if (FrontEnd.Loadable()) {
        compileBoxes_.Release();
        return;
    }
    compileBoxes_.Drop();
    Program.Clear();
    Tools = tools;
    Values = values;
    Compiler = state;
    compiler_.Restart(MaxSteps);
}

void CMardekDoc::BeginStages()
{
    compiler_.Restart(MaxSteps);
    CanonicalLines.clear();
    FitViewRequest = false;
}

void CMardekDoc::FinishStages()
{
    if (!KeepStageResults)
        FrontEnd.statements = StatementTable();
    CanonicalLines = std::move(FrontEnd.canonicalLines);
    FrontEnd.canonicalLines.clear();
    if (!FrontEnd.Loadable())
        return;
    CompileCanonicalLines();
}

void CMardekDoc::CompileCanonicalLines()
{
    // One step a line is the common case; patterns reserve their own further steps.
    Program.ReserveMore(std::min(CanonicalLines.size(), MaxSteps));
    for (const CStrArray& line : CanonicalLines)
        compiler_.CompileStatement(line.Text, line.Number);
    FinishCompile();
}

// What follows the last compiled line: a refused program is let go, a loaded one is fitted.
void CMardekDoc::FinishCompile()
{
    if (compiler_.Overflowed()) {
        // The operator has been told; a program cut short must not be run, so none is kept.
        Program.Clear();
        return;
    }
    if (const auto& origin = compiler_.WorkOrigin()) {
        machine_.State.WorkOriginX = origin->X;
        machine_.State.WorkOriginY = origin->Y;
    }
    FitViewRequest = true;
}

std::string CMardekDoc::SavedText() const
{
    std::string text;
    for (const LineView line : FileLines)
        text.append(line.Text).append("\r\n");
    return text;
}

bool CMardekDoc::SaveAs(const std::string& path)
{
    if (!WriteFileAtomically(path, SavedText()))
        return false;
    path_ = path;
    return true;
}

void CMardekDoc::NewDocument()
{
    ClearDocument();
    path_.clear();
    Status.reset();
    Values.PlateSizeX = 0;
    Values.PlateSizeY = 0;
    ProgramLoaded = true;
}

bool CMardekDoc::NewProgram(Launcher& launcher, const std::string& editor)
{
    // Emptying the document under an interrupted run would leave it nothing to resume.
    if (RunBlocked()) {
        machine_.Messages.Show(kRunningRefusal, kDefaultCaption, MessageIcon::Error);
        return false;
    }
    NewDocument();
    EditProgram(launcher, editor);
    return true;
}

bool CMardekDoc::EditProgram(Launcher& launcher, const std::string& editor) const
{
    if (RunBlocked()) {
        machine_.Messages.Show(kRunningRefusal, kDefaultCaption, MessageIcon::Error);
        return false;
    }
    std::vector<std::string> arguments;
    std::string folder;
    if (!path_.empty()) {
        arguments.push_back(FileNameOf(path_));
        folder = FolderOf(path_);
    }
    if (launcher.Start(editor, arguments, folder))
        return true;
    machine_.Messages.Show(kEditorStartFailed);
    return false;
}

bool CMardekDoc::CheckExternalChange()
{
    // During a run the open would be refused and the guard left set, so that the change would never
    // be picked up: the check waits until the run is over and the program may be replaced.
    if (RunBlocked())
        return false;
    const std::string last = ReadLastProgramPath(files_);
    if (last.empty() || ReloadGuard != 0)
        return false;
    if (const std::optional<FileStatus> status = ReadFileStatus(last))
        ViewTimeText = FormatFileTime(status->Modified);
    if (ViewTimeText == FileTimeText)
        return false;
    ReloadGuard = 1;
    if (last == path_) {
        machine_.Messages.Show(kChangedOutside);
        MachineState& s = machine_.State;
        s.ResumeAvailable.store(false);
        s.BreakpointHoles.store(0);
        ClearOutputBits(machine_, OutputFunctionMask(machine_.Params, OutputFunction::PauseLamp));
    }
    OpenDocument(last);
    return true;
}

std::string CMardekDoc::Title() const { return path_.empty() ? std::string(kUntitled) : FileNameOf(path_); }

std::string FormatFileTime(std::time_t modified)
{
    std::tm local{};
    localtime_r(&modified, &local);
    char text[128];
    const std::size_t size = std::strftime(text, sizeof text, "文件修改时间:%Y年%m月%d日%H时%M分%S秒", &local);
    return std::string(text, size);
}

std::optional<FileStatus> ReadFileStatus(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStatus{path, static_cast<std::int64_t>(info.st_size), info.st_mtime};
}

} // namespace vantor
