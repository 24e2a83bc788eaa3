// Shared pieces of the window's dialogs.
#include "ui/dialog_services.h"

#include "ui/qt_text.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace vantor {

// Gives the dialogs a deferred close request for the main window and a ready-wired button row.
void QueueCloseRequest(const DialogServices& services)
{
    // An empty function queues nothing. The zero timer fires from the event loop, so the handler
    // that asked returns first, and the application as context keeps the call independent of the
    // dialog's life.
    if (services.CloseMainWindow)
        QTimer::singleShot(0, QCoreApplication::instance(), services.CloseMainWindow);
}

QDialogButtonBox* OkCancelButtons(QWidget* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(Q("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q("取消"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    // The widget must be a QDialog, or the cast yields null. Since accept is virtual, OK runs a
    // dialog's own override.
    auto* owner = qobject_cast<QDialog*>(dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, owner, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, owner, &QDialog::reject);
    return buttons;
}

} // namespace vantor
