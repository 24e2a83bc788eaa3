// The basic parameter dialog.
#include "ui/basic_params_dialog.h"

#include "app/basic_params_dialog.h"
#include "app/parameter_dialogs.h"
#include "app/parameter_publisher.h"
#include "machine/machine_context.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantor {

// Shows the basic parameters as two columns of edits and one check, filled from the published
// parameters on opening. On OK the widgets are read into a fresh form and confirmed, then the
// restart question may queue a close request, and the dialog closes.
CSetDataDlg::CSetDataDlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("CSetDataDlg"));
    setWindowTitle(Q(kBasicParamsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    const auto fields = BasicParamsFields();
    // Two columns of edits; the hidden minimum drill time is the last field.
    const std::size_t half = fields.size() / 2;
    // With an odd number of fields the right column gets the extra one: 11 fields give 5 on the
    // left and 6 on the right. The right one starts at grid column 4, leaving column 3 as the gap.
    binding_.AddEdits(grid, 0, fields.first(half), this, 0);
    binding_.AddEdits(grid, 0, fields.subspan(half), this, 4);
    grid->setColumnMinimumWidth(3, 24);
    // The field is hidden rather than left out, so its edit stays in binding_ with the others. The
    // casts give the list the single pointer type that the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(binding_.Label(kMinDrillTimeControl)),
                       static_cast<QWidget*>(binding_.Edit(kMinDrillTimeControl)),
                       static_cast<QWidget*>(binding_.Unit(kMinDrillTimeControl))})
        w->hide();
    layout->addLayout(grid);
    layout->addWidget(binding_.AddCheck({kSlowSmallStepsControl, kSlowSmallStepsLabel, ""}, this));
    layout->addWidget(OkCancelButtons(this));
    binding_.Show(LoadBasicParamsForm(services_.Publisher.Params()));
}

void CSetDataDlg::accept()
{
    DialogForm form;
    binding_.Read(form);
    // No result is tested here, so unlike in the axis dialog the restart question and the closing
    // always follow.
    ConfirmBasicParams(services_.Machine, services_.Publisher, form);
    if (AskRestart(services_.Machine.Messages))
        QueueCloseRequest(services_);
    QDialog::accept();
}

} // namespace vantor
