// Opens the window's dialogs for their menu commands and owns what they share: the records'
// publisher, the password store and the plate display.
#pragma once

#include "app/command_ids.h"
#include "app/parameter_publisher.h"
#include "app/password_store.h"
#include "app/zero_point_dialog.h"
#include "ui/dialog_services.h"

#include <QObject>

class QWidget;

namespace vantor {

class DialogOpener : public QObject {
    Q_OBJECT
public:
    DialogOpener(MachineContext& machine, Application& app, CMardekDoc& doc, QWidget* window,
                 std::function<void()> closeMainWindow);

    // Runs the command's dialog modally; false for a command that has no dialog here.
    bool Open(CommandId command);

    ParameterPublisher& Publisher() { return publisher_; }
    // An edit that found the machine busy is put in force once a retry finds it quiet; the
    // window's tick retries, so an idle window keeps no timer of its own for it.
    void RetryWaitingEdit();
    const PlateDisplay& Plate() const { return plate_; }

private:
    QWidget* window_;
    ParameterPublisher publisher_;
    PasswordStore passwords_;
    PlateDisplay plate_;
    DialogServices services_;
};

} // namespace vantor
