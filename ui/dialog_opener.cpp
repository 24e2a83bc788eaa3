// The dialogs of the menu commands.
#include "ui/dialog_opener.h"

#include "app/application.h"
#include "machine/machine_context.h"
#include "ui/about_dialog.h"
#include "ui/axis_params_dialog.h"
#include "ui/basic_params_dialog.h"
#include "ui/io_diagnosis_dialog.h"
#include "ui/io_settings_dialogs.h"
#include "ui/part_info_dialog.h"
#include "ui/zero_point_dialog.h"

namespace vantor {

// Runs the dialog of a menu command modally: Open builds it on the stack, hands it the shared
// services and returns after it has closed. The opener holds the publisher, the password store and
// the plate, and services_ only refers to them. They must therefore stay declared ahead of
// services_, and no dialog may outlive the opener.
DialogOpener::DialogOpener(MachineContext& machine, Application& app, CMardekDoc& doc, QWidget* window,
                           std::function<void()> closeMainWindow)
    : QObject(window),
      window_(window),
      publisher_(machine, app),
      passwords_(PasswordsPath(app.Files().DataRoot)),
      services_{machine, app, publisher_, passwords_, doc, plate_, std::move(closeMainWindow)}
{
}

void DialogOpener::RetryWaitingEdit()
{
    // A tick with no edit waiting ends at this check.
    if (publisher_.Waiting())
        publisher_.Retry();
}

bool DialogOpener::Open(CommandId command)
{
    MachineContext& machine = services_.Machine;
    switch (command) {
    case CommandId::BasicParameters: {
        CSetDataDlg dialog(services_, window_);
        dialog.exec();
        // Set after exec whatever its result, so a cancelled dialog asks for a redraw too.
        machine.State.RedrawRequest = true;
        return true;
    }
    case CommandId::XAxisParameters:
    case CommandId::YAxisParameters: {
        // Both axis commands share one dialog class; YAxisParameters, for example, passes kAxisY.
        CAxisDlg dialog(services_, command == CommandId::XAxisParameters ? kAxisX : kAxisY, window_);
        dialog.exec();
        return true;
    }
    case CommandId::PartInformation: {
        CPortDlg dialog(services_, window_);
        dialog.exec();
        return true;
    }
    case CommandId::About: {
        CAboutDlg dialog(services_, window_);
        dialog.exec();
        return true;
    }
    case CommandId::IoDiagnostics: {
        CExamin dialog(machine, window_);
        dialog.exec();
        return true;
    }
    case CommandId::AxisDiagnostics: {
        CExaminStsDlg dialog(machine, window_);
        dialog.exec();
        return true;
    }
    case CommandId::InputParameters: {
        CIODlg dialog(services_, window_);
        dialog.exec();
        return true;
    }
    case CommandId::OutputParameters: {
        CSetOptDataDlg dialog(services_, window_);
        dialog.exec();
        return true;
    }
    case CommandId::ZeroPointParameters: {
        CPunchDlg dialog(services_, window_);
        dialog.exec();
        return true;
    }
    // False means only that the command has no case here; true says that a dialog ran, not that it
    // was confirmed.
    default:
        return false;
    }
}

} // namespace vantor
