// The part information dialog.
#include "ui/part_info_dialog.h"

#include "app/part_info_dialog.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace vantor {

// Builds the part information form from the field and check tables of its model and writes it back
// on acceptance. The values are loaded last, once the controls that show them exist.
CPortDlg::CPortDlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("CPortDlg"));
    setWindowTitle(Q(kPartInfoTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    binding_.AddEdits(grid, 0, PartInfoFields(), this);
    layout->addLayout(grid);
    for (const DialogField& field : PartInfoChecks())
        layout->addWidget(binding_.AddCheck(field, this));
    layout->addWidget(OkCancelButtons(this));
    binding_.Show(LoadPartInfoForm(services_.Machine));
}

void CPortDlg::accept()
{
    DialogForm form;
    binding_.Read(form);
    // The form is handed to the model before the dialog closes; nothing here keeps it open.
    ConfirmPartInfo(services_.Machine, form);
    QDialog::accept();
}

} // namespace vantor
