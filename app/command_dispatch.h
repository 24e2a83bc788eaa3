// Every operation command of the window, from its menus, buttons and keys, with the refusals,
// questions and boxes that go with it.
#pragma once

#include "app/command_ids.h"
#include "app/operator_shell.h"

#include <string>

namespace vantor {

class CMardekDoc;
class Launcher;
class Workers;
struct MachineContext;
struct WorkerStoppers;

// The keys of the program view that operate the machine.
enum class ViewKey { Left, Right, Up, Down, F2, F3, F4, F5, F6, F7, F8, F9 };

// Runs on the window's thread. `editor` is the program editing command's editor program.
class CommandDispatch {
public:
    CommandDispatch(MachineContext& machine, Workers& workers, CMardekDoc& doc, Launcher& launcher,
                    std::string editor, OperatorShell& shell);

    // False for a command that has no handler here.
    bool Execute(CommandId command);

    // Arrow keys and F2/F3 pressed move the machine by hand; function keys act when released.
    void KeyDown(ViewKey key);
    void KeyUp(ViewKey key);

    // The document's open operation: refused while a run is in progress or interrupted; a file
    // that cannot be read empties the document and asks for the open dialog again.
    bool OpenDocument(const std::string& path);
    const std::string& DocumentPath() const { return documentPath_; }

private:
    WorkerStoppers Stoppers();
    void BreakpointMachining();
    void Increment();
    void SetCoordinate(int axis);
    void LoadingPoint();
    void EditProgram();
    void NewProgram();
    void RequestOpen();
    void MoveKind();
    bool ExecuteFrameCommand(CommandId command);
    bool ExecuteDialogCommand(CommandId command);

    MachineContext& machine_;
    Workers& workers_;
    CMardekDoc& doc_;
    Launcher& launcher_;
    std::string editor_;
    OperatorShell& shell_;
    std::string documentPath_;
};

// The editor started by the program editing command: "vantor-scribe" beside the running program.
std::string EditorBeside(const std::string& programPath);

} // namespace vantor
