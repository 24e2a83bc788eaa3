// The program document: a loaded part program's lines, its compiled steps and its file identity,
// and the whole road of a program file (open, load, save as, new, edit, reopen after a change).
#pragma once

#include "app/held_prompter.h"
#include "config/data_files.h"
#include "language/compiled_program.h"
#include "language/compiler.h"
#include "language/load_pipeline.h"
#include "language/program_lines.h"
#include "language/program_text.h"
#include "language/program_values.h"
#include "language/tool_table.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

class Launcher;
struct MachineContext;

// What the file system said about the opened file.
struct FileStatus {
    std::string Path;
    std::int64_t Size = 0;
    std::time_t Modified = 0;
};

// The largest program file opened. A part program of the full statement table is a few
// megabytes; the limit keeps a mistaken pick (a disk image, a device) from taking the memory.
inline constexpr std::size_t kMaxProgramFileBytes = 64u << 20;

// Why a program file could not be read: empty when it was read.
struct ProgramReadFailure {
    enum class Reason { CannotOpen, NotRegularFile, TooLarge, ReadFailed };
    Reason Why = Reason::CannotOpen;
    int Error = 0;  // errno of CannotOpen and ReadFailed
};
std::string DescribeReadFailure(const ProgramReadFailure& failure);

// The title of a document without a path.
inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kOpenRefusal = "程序正在运行!您不能打开文件?";
inline constexpr const char* kRunningRefusal = "正在自动加工,不能进入其他模式!";
inline constexpr const char* kEditorStartFailed = "执行程序操作失败！";
inline constexpr const char* kChangedOutside = "文件已经被外部修改,必须重新打开!";

// The operator window's document without any window: loading runs the whole pipeline from the
// file's lines to the compiled program, and every message box goes through the machine's
// prompter. Every load of a program — the window's, the command line's, the tests' and the
// benchmarks' — goes through Load, so that what is checked is what the operator runs.
//
// Runs on the user-interface thread only; the compiled program must not change while a run is in
// progress or interrupted, which OpenDocument, EditProgram and NewProgram refuse.
class CMardekDoc {
public:
    CMardekDoc(MachineContext& machine, const DataFiles& files);

    CMardekDoc(const CMardekDoc&) = delete;
    CMardekDoc& operator=(const CMardekDoc&) = delete;

    // Empties the document: steps, file lines, canonical lines, tool table, checker lines and the
    // queue of drilled steps; asks for a redraw.
    void ClearDocument();

    // The File ▸ Open road: refused (box, false, nothing changed) while a run is in progress or
    // interrupted; otherwise the path is recorded as the last program and the file loaded. A file
    // that cannot be read leaves an empty, untitled document and asks for the open dialog again.
    bool OpenDocument(const std::string& path);

    // Empties the document and loads the file: false when it cannot be read (or is larger than
    // kMaxProgramFileBytes); the document is then empty and ReadFailure says why.
    bool LoadFile(const std::string& path);

    // Empties the document and loads program bytes as the file's content (`status` as read for
    // it, when it could be).
    void Load(std::string_view bytes, const std::optional<FileStatus>& status = std::nullopt);

    // Steps 1 to 6 of the load: parse, structure, expansion, compile, then ask for a fitted view.
    void LoadPipeline();

    // The file's lines, each ended by CR LF, as Save As writes them.
    std::string SavedText() const;
    // Writes the lines to `path`; on success the path becomes the document's.
    bool SaveAs(const std::string& path);

    // An empty document without a path; the plate size is forgotten.
    void NewDocument();
    // File ▸ New: refused while a run is in progress or interrupted; otherwise an empty
    // document, then the editor without a file. False when refused.
    bool NewProgram(Launcher& launcher, const std::string& editor);
    // Starts `editor` on the document's file (its name as the argument, its folder as working
    // directory), or without a file when the document has no path. Refused while a run is in
    // progress or interrupted. False when refused or the editor could not be started.
    bool EditProgram(Launcher& launcher, const std::string& editor) const;

    // Run when the program view gains the focus: reopens the last program when its file's time
    // differs from the loaded one's. True when it reopened (whatever the open's outcome). Waits
    // while a run is in progress or interrupted.
    bool CheckExternalChange();

    const std::string& Path() const { return path_; }
    // The file name of the path, or kUntitled without one.
    std::string Title() const;

    // The compiler's running state; Step is not reset by a load.
    CompilerState Compiler;
    std::int32_t ReloadGuard = 0;
    std::optional<FileStatus> Status;
    std::string FileTimeText;
    // The modification time text the last external-change check read.
    std::string ViewTimeText;

    ProgramLines FileLines;
    CConJud Checker;
    bool SyntaxPassed = false;
    // The statement stages' results (the canonical lines are moved to CanonicalLines; the checked
    // lines and the statements are kept only with KeepStageResults).
    FrontEndResult FrontEnd;
    LineList CanonicalLines;
    CompiledProgram Program;
    ToolTable Tools;
    ProgramValues Values;
    std::optional<ProgramReadFailure> ReadFailure;

    // Requests to the window: fit the drawing to the program; refresh the program display.
    bool FitViewRequest = false;
    bool ProgramLoaded = false;

    // Whether a load keeps the checked lines, the statement table and the canonical lines for a
    // look at every stage (vantor-cli dump). Otherwise each checked line is parsed as soon as it is
    // written, each canonical line compiled as soon as it is written, and the table let go once
    // expanded, which keeps a large program's load within a fraction of the memory and time; what
    // is loaded and told is the same either way.
    bool KeepStageResults = false;

    // Limits against runaway programs; the defaults suit any real part.
    ExpansionLimits Expansion;
    std::size_t MaxSteps = kDefaultMaxSteps;

private:
    bool RunBlocked() const;
    void ResetForLoad();
    void ResetRepositioning();
    void ResetForStages();
    void LoadLines(ProgramLines lines, const std::optional<FileStatus>& status);
    void LoadPipelineStreamed();
    void BeginStages();
    void FinishStages();
    void CompileCanonicalLines();
    void CompileWhileExpanding();
    void FinishCompile();

    MachineContext& machine_;
    const DataFiles& files_;
    // The compiler's boxes, held while it compiles lines of an expansion that may yet be refused.
    HeldPrompter compileBoxes_;
    ProgramCompiler compiler_;
    std::string path_;
};

// "文件修改时间:%Y年%m月%d日%H时%M分%S秒" in local time: the text the external-change check compares.
std::string FormatFileTime(std::time_t modified);

// The file's status, or nullopt when it cannot be read.
std::optional<FileStatus> ReadFileStatus(const std::string& path);

} // namespace vantor
