// The advanced settings dialog.
#include "ui/advanced_settings_dialog.h"

#include "app/advanced_settings_dialog.h"
#include "app/application.h"
#include "app/parameter_dialogs.h"
#include "config/params_backup.h"
#include "machine/machine_context.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {

// The mask and rate edits type capitals as the operator types.
void TypeCapitals(QLineEdit* edit)
{
    // textEdited comes from the user's typing and not from setText, so replacing the text here
    // does not call this handler again. setText moves the cursor to the end, hence the saved
    // position: with "a" typed in front of "B" the cursor is at 1, the text becomes "AB" with the
    // cursor at 2, and it is put back to 1.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = Q(Capitals(U8(text)));
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

} // namespace

// Widgets come first and values last: the edits must be in binding_ before they can be looked up
// by control number for the capitals rule, and before the form is shown.
CHData::CHData(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("CHData"));
    setWindowTitle(Q(kAdvancedSettingsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    binding_.AddEdits(grid, 0, AdvancedSettingsFields(), this);
    layout->addLayout(grid);
    for (const DialogField& field : AdvancedSettingsFields())
        if (TypesCapitals(field.Control))
            TypeCapitals(binding_.Edit(field.Control));
    for (const DialogField& field : AdvancedSettingsChecks())
        layout->addWidget(binding_.AddCheck(field, this));

    auto* files = new QHBoxLayout;
    auto* backup = new QPushButton(Q(kBackupButtonText), this);
    backup->setObjectName(ControlName(kBackupButton));
    auto* restore = new QPushButton(Q(kRestoreButtonText), this);
    restore->setObjectName(ControlName(kRestoreButton));
    files->addWidget(backup);
    files->addWidget(restore);
    files->addStretch();
    layout->addLayout(files);
    layout->addWidget(OkCancelButtons(this));
    connect(backup, &QPushButton::clicked, this, [this] { BackupMachineParams(services_.App.Files()); });
    connect(restore, &QPushButton::clicked, this, &CHData::Restore);

    // The settings as they were on opening are kept, because accept() passes them on together with
    // the edited form.
    opened_ = AdvancedSettingsForDialog(services_.Publisher);
    binding_.Show(LoadAdvancedSettingsForm(opened_));
}

// The qualified QDialog::accept() steps past this class's own accept(), which would confirm the
// form still holding the values from before the restore. When the restore returns false the dialog
// stays open with its edits as they were.
void CHData::Restore()
{
    // A restored parameter file is in force after the restart; this dialog saves nothing then.
    if (RestoreMachineParams(services_.App.Files(), services_.App.RestartPending))
        QDialog::accept();
}

// The form is read from the widgets only here, so closing the dialog by another way drops the
// edits. Nothing here keeps the dialog open after the confirmation.
void CHData::accept()
{
    DialogForm form;
    binding_.Read(form);
    ConfirmAdvancedSettings(services_.Publisher, opened_, form);
    QDialog::accept();
}

} // namespace vantor
