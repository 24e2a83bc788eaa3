// The program document: a loaded part program's lines, its compiled steps and its file identity.
#pragma once

#include "language/compiled_program.h"
#include "language/compiler.h"
#include "language/load_pipeline.h"
#include "language/program_text.h"
#include "language/program_values.h"
#include "language/tool_table.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

struct MachineContext;

// What the file system said about the opened file.
struct FileStatus {
    std::string Path;
    std::int64_t Size = 0;
    std::time_t Modified = 0;
};

// The core of the operator window's document, without any window: loading runs the whole
// pipeline from the file's lines to the compiled program, and every message box goes through the
// machine's prompter. Runs on the user-interface thread only; a run must not be in progress while
// it changes the compiled program (the open command refuses first).
class CMardekDoc {
public:
    explicit CMardekDoc(MachineContext& machine);

    CMardekDoc(const CMardekDoc&) = delete;
    CMardekDoc& operator=(const CMardekDoc&) = delete;

    // Empties the document: steps, file lines, canonical lines, tool table, checker lines and the
    // queue of drilled steps; asks for a redraw.
    void ClearDocument();

    // The open step: empties the document and loads the file. False when the file cannot be read;
    // the document is then empty.
    bool LoadFile(const std::string& path);

    // Loads program bytes as the file's content (`status` as read for it, when it could be).
    void Load(std::string_view bytes, const std::optional<FileStatus>& status);

    // The file's lines, each ended by CR LF, as Save As writes them.
    std::string SavedText() const;
    bool SaveFile(const std::string& path) const;

    // Steps 1 to 6 of the load: parse, structure, expansion, compile, then ask for a fitted view.
    void LoadPipeline();

    // The compiler's running state; Step is not reset by a load.
    CompilerState Compiler;
    std::int32_t ReloadGuard = 0;
    std::optional<FileStatus> Status;
    std::string FileTimeText;

    LineList FileLines;
    CConJud Checker;
    LineList CanonicalLines;
    CompiledProgram Program;
    ToolTable Tools;
    ProgramValues Values;

    // Requests to the window: fit the drawing to the program; refresh the program display.
    bool FitViewRequest = false;
    bool ProgramLoaded = false;

    // Limits against runaway programs; the defaults suit any real part.
    ExpansionLimits Expansion;
    std::size_t MaxSteps = kDefaultMaxSteps;

private:
    void ResetForLoad();
    void ResetRepositioning();
    void CompileCanonicalLines();

    MachineContext& machine_;
    ProgramCompiler compiler_;
};

// "文件修改时间:%Y年%m月%d日%H时%M分%S秒" in local time: the text the external-change check compares.
std::string FormatFileTime(std::time_t modified);

// The file's status, or nullopt when it cannot be read.
std::optional<FileStatus> ReadFileStatus(const std::string& path);

} // namespace vantor
