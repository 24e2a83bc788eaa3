// The operator program's start-up in its fixed order: the application's own steps with the
// window's steps (cover, profile, document, main window, workers) between them.
#pragma once

#include <string>

namespace vantor {

class Application;

// The window's part of start-up.
class StartUpShell {
public:
    virtual ~StartUpShell() = default;
    // The parameters are read and this copy holds the machine: the card can be built for them.
    virtual void FitCard() = 0;
    // Modal, until its time is up or the operator clicks it.
    virtual void ShowCover() = 0;
    // The program's own settings: the recent-file list.
    virtual void LoadProfile() = 0;
    virtual bool OpenDocument(const std::string& path) = 0;
    virtual void NewDocument() = 0;
    // Shown maximised, accepting dropped files.
    virtual void ShowMainWindow() = 0;
    virtual void StartWorkers() = 0;
};

// False when this copy must end (another copy drives the machine); nothing of the card was
// touched then. The program named on the command line is opened, or else an empty document;
// the program the operator chose to reopen is opened once the window is up, as the view does
// when it first takes the focus.
bool RunStartUp(Application& app, StartUpShell& shell, const std::string& commandLineFile);

} // namespace vantor
