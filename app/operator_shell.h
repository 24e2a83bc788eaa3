// What the operation commands ask of the window: boxes, dialogs, toolbars and the view.
#pragma once

#include "app/command_ids.h"

#include <optional>
#include <string>

namespace vantor {

class OperatorShell {
public:
    virtual ~OperatorShell() = default;

    // The single-value input box: its caption, the prompt "请输入:" and the text it starts with.
    // The confirmed text, or nothing when the operator cancelled.
    virtual std::optional<std::string> AskValue(const std::string& caption, const std::string& initial) = 0;
    virtual void ShowModeToolbar(ModeToolbar form) = 0;
    virtual void ShowOpenDialog() = 0;
    virtual void ShowSaveAsDialog() = 0;
    // The dialogs of the parameter, diagnostics, zero-point, part and converter commands.
    virtual void ShowDialog(CommandId command) = 0;
    virtual void StartPreview() = 0;
    // Ends a running preview and waits until its thread has ended.
    virtual void StopPreview() = 0;
    virtual void RedrawView() = 0;
    virtual void FocusView() = 0;
    // The close request of the main window, as its close button makes it.
    virtual void CloseWindow() = 0;
    // A program was opened (or the document emptied, with an empty path).
    virtual void DocumentChanged(const std::string& path) = 0;
};

} // namespace vantor
