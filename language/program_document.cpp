// The program document: a loaded part program's lines, its compiled steps and its file identity.
#include "language/program_document.h"

#include "platform/posix/file_io.h"
#include "language/program_file.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"

#include <sys/stat.h>

namespace vantor {

// compiler_ is declared after Program, Tools, Compiler and Values, so these already exist when
// they go into its context; keep that order in the class.
CMardekDoc::CMardekDoc(MachineContext& machine)
    : machine_(machine),
      compiler_(CompilerContext{machine.Params, machine.Messages, Program, Tools, Compiler, Values})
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

bool CMardekDoc::LoadFile(const std::string& path)
{
    ClearDocument();
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    Load(bytes, ReadFileStatus(path));
    return true;
}

// The tool table is appended to here, not replaced, so a document that already holds a program
// needs ClearDocument first, as LoadFile does. Without a status the bytes still load.
void CMardekDoc::Load(std::string_view bytes, const std::optional<FileStatus>& status)
{
    Status = status;
    if (Status)
        FileTimeText = FormatFileTime(Status->Modified);
    ResetForLoad();
    const MachineParams& params = machine_.Params;
    Tools.push_back(CTArray{1, kRoundTool, params.PreviewDrillRadius, Values.ToolDrawU, Values.ToolDrawV,
                            Values.CurrentToolAngle});
    FileLines = SplitProgramLines(bytes);

    // A syntax error is told, and the lines checked before it still load.
    RunSyntaxCheck(Checker, FileLines, machine_.Messages);

    Values.MaxToolExtent = params.PreviewDrillRadius;
    Compiler.Carry = 0;
    ResetRepositioning();
    LoadPipeline();

    MachineState& state = machine_.State;
    const auto holes = static_cast<std::uint32_t>(compiler_.FinishProgram());
    state.TotalHoles = holes;
    // The drilled count survives a reload while it is below the new total: 40 of 100 stays 40, but
    // 100 or 120 of 100 starts again at 0, as does any count when the program has no holes. This
    // comes before SaveCounters so that the adjusted pair is stored.
    if (state.HolesDrilled >= holes)
        state.HolesDrilled = 0;
    SaveCounters(machine_, CountersAll);

    state.CurrentLine = 0;
    ReloadGuard = 0;
    ProgramLoaded = true;
    state.RedrawRequest = true;
}

void CMardekDoc::ResetForLoad()
{
    Values.PlateSizeX = 0;
    Values.PlateSizeY = 0;
    Values.RepositionX = 0;
    Values.RepositionY = 0;
    ResetRepositioning();
    Values.CurrentTool = 0;
    Compiler.Carry = 0;
}

void CMardekDoc::ResetRepositioning()
{
    MachineState& state = machine_.State;
    state.RepositionShiftX = 0;
    state.RepositionShiftY = 0;
    state.Repositioned = false;
}

// Restart comes before the front end runs, so a refused program stops here with the compiler
// already restarted. An empty program counts as loadable: it has no canonical lines, compiles
// nothing and still requests the fitted view.
void CMardekDoc::LoadPipeline()
{
    compiler_.Restart(MaxSteps);
    CanonicalLines.clear();
    FrontEndResult frontEnd = RunFrontEnd(Checker.CheckedLines, machine_.Messages, Expansion);
    CanonicalLines = std::move(frontEnd.canonicalLines);
    if (!frontEnd.Loadable())
        return;
    CompileCanonicalLines();
    if (compiler_.Overflowed())
        return;
    FitViewRequest = true;
}

void CMardekDoc::CompileCanonicalLines()
{
    for (const CStrArray& line : CanonicalLines)
        compiler_.CompileStatement(line.Text, line.Number);
    if (compiler_.Overflowed()) {
        // The operator has been told; a program cut short must not be run, so none is kept.
        Program.Clear();
        return;
    }
    // A program that sets no work origin leaves the machine's previous one in place, and so does
    // an overflow, which returns above.
    if (const auto& origin = compiler_.WorkOrigin()) {
        machine_.State.WorkOriginX = origin->X;
        machine_.State.WorkOriginY = origin->Y;
    }
}

// The text comes from FileLines, not the expanded lines. The last line is ended too: "G90" and
// "M30" give 10 bytes, and no lines give an empty text.
std::string CMardekDoc::SavedText() const
{
    std::string text;
    for (const CStrArray& line : FileLines)
        text.append(line.Text).append("\r\n");
    return text;
}

bool CMardekDoc::SaveFile(const std::string& path) const { return WriteFileAtomically(path, SavedText()); }

std::string FormatFileTime(std::time_t modified)
{
    std::tm local{};
    localtime_r(&modified, &local);
    char text[128];
    // strftime returns 0 when the text does not fit, which would give an empty string; with a
    // four-digit year it takes 51 bytes in UTF-8.
    const std::size_t size = std::strftime(text, sizeof text, "文件修改时间:%Y年%m月%d日%H时%M分%S秒", &local);
    return std::string(text, size);
}

std::optional<FileStatus> ReadFileStatus(const std::string& path)
{
    // stat follows symbolic links, so size and time are the target's; st_mtime holds whole
    // seconds.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStatus{path, static_cast<std::int64_t>(info.st_size), info.st_mtime};
}

} // namespace vantor
