// Start-up in order.
#include "app/start_up.h"

#include "app/application.h"

namespace vantor {

// Runs the start-up steps in one fixed sequence and stops before FitCard when TakeSingleInstance
// fails. A command-line file takes the place of the empty document.
bool RunStartUp(Application& app, StartUpShell& shell, const std::string& commandLineFile)
{
    app.LockParameters();
    app.LoadConfiguration();
    if (!app.TakeSingleInstance())
        return false;
    shell.FitCard();
    app.InitialiseCard();
    shell.ShowCover();
    app.RestoreCounters();
    // Asked here but acted on only at the end, where a file on the command line takes precedence
    // over it.
    const std::string reopen = app.AskReopenLastProgram();
    app.ConfigureAxes();
    app.SwitchOutputsOff();
    shell.LoadProfile();
    if (commandLineFile.empty())
        shell.NewDocument();
    else
        shell.OpenDocument(commandLineFile);
    shell.ShowMainWindow();
    shell.StartWorkers();
    if (commandLineFile.empty() && !reopen.empty())
        shell.OpenDocument(reopen);
    return true;
}

} // namespace vantor
