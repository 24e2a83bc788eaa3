// What the window's dialogs work on: the machine, the records published through the
// application, the passwords, the document and the plate the view draws.
#pragma once

#include <functional>

class QDialogButtonBox;
class QWidget;

namespace vantor {

class Application;
class CMardekDoc;
class ParameterPublisher;
class PasswordStore;
struct MachineContext;
struct PlateDisplay;

struct DialogServices {
    MachineContext& Machine;
    Application& App;
    ParameterPublisher& Publisher;
    const PasswordStore& Passwords;
    CMardekDoc& Doc;
    PlateDisplay& Plate;
    // The main window's close request, as its close button makes it (asked after the dialog).
    std::function<void()> CloseMainWindow;
};

// Queues the main window's close request, to run once the dialog asking for it has closed.
void QueueCloseRequest(const DialogServices& services);

// The dialogs' OK and Cancel buttons ("确定", "取消"), wired to accept and reject.
QDialogButtonBox* OkCancelButtons(QWidget* dialog);

} // namespace vantor
