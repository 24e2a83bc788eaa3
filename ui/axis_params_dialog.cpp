// The axis parameter dialog.
#include "ui/axis_params_dialog.h"

#include "app/parameter_dialogs.h"
#include "app/parameter_publisher.h"
#include "machine/machine_context.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantor {

namespace {

// Edits the parameters of one axis through a form whose fields are found by control number. The
// constructor builds the widgets, fills them from the published parameters and applies the
// enabling rules worked out in app/. Later clicks read the whole form back, let app/ work out a
// new form or a new enabling, and put the result on the widgets. On OK the form is confirmed
// first, and only then comes the restart question, which may queue a close request. The widgets
// must be in the binding before the enabling is applied, since it looks them up there.
const DialogField& CheckField(int control)
{
    for (const DialogField& field : AxisParamsChecks())
        if (field.Control == control)
            return field;
    // A control number not in the list gets the first check, so the list must not be empty.
    return AxisParamsChecks().front();
}

} // namespace

CAxisDlg::CAxisDlg(DialogServices& services, int axis, QWidget* parent)
    : QDialog(parent), services_(services), axis_(axis)
{
    setObjectName(QStringLiteral("CAxisDlg"));
    setWindowTitle(Q(AxisDialogTitle(axis)));
    auto* layout = new QVBoxLayout(this);

    // The positions matter: fields 0 to 6 go in the upper grid, 7 and 8 in the left half of the
    // range group, 9 and 10 in the right half. The span needs at least 11 entries, and a change in
    // its order moves edits between the groups.
    const auto fields = AxisParamsFields(axis);
    auto* grid = new QGridLayout;
    binding_.AddEdits(grid, 0, fields.first(7), this);
    layout->addLayout(grid);

    auto* range = new QGroupBox(Q(kMachiningRangeGroup), this);
    auto* rangeGrid = new QGridLayout(range);
    binding_.AddEdits(rangeGrid, 0, fields.subspan(7, 2), range, 0);
    binding_.AddEdits(rangeGrid, 0, fields.subspan(9, 2), range, 3);
    // The two edits of each half take rows 0 and 1, so its check goes below them in row 2.
    rangeGrid->addWidget(binding_.AddCheck(CheckField(kSoftLimitOnControl), range), 2, 0, 1, 2);
    rangeGrid->addWidget(binding_.AddCheck(CheckField(kDecelOnControl), range), 2, 3, 1, 2);
    layout->addWidget(range);

    auto* checks = new QGridLayout;
    checks->addWidget(binding_.AddCheck(CheckField(kHomeEnabledControl), this), 0, 0);
    checks->addWidget(binding_.AddCheck(CheckField(kLimitActiveHighControl), this), 0, 1);
    checks->addWidget(binding_.AddCheck(CheckField(kDriveAlarmOffControl), this), 1, 0);
    layout->addLayout(checks);

    auto* mode = new QGroupBox(Q(kControlModeGroup), this);
    auto* modeRow = new QHBoxLayout(mode);
    for (const int control : {kDirPulseControl, kCwCcwControl}) {
        QRadioButton* radio = binding_.AddRadio(CheckField(control), mode);
        modeRow->addWidget(radio);
        // clicked is not sent when code sets the checked state, so showing the changed form here
        // does not start the handler again. The control number is captured by value because the
        // loop variable is gone by the time of a click.
        connect(radio, &QRadioButton::clicked, this, [this, control] {
            DialogForm form = CurrentForm();
            ClickControlMode(form, control);
            binding_.Show(form);
        });
    }
    layout->addWidget(mode);
    layout->addWidget(OkCancelButtons(this));

    // One local copy feeds both the form and the opening enabling, so the two agree even if other
    // parameters are published meanwhile.
    const MachineParams params = services_.Publisher.Params();
    binding_.Show(LoadAxisParamsForm(params, axis));
    Apply(OpeningEnabling(params, axis));
    // A check box changes its state before it sends clicked, so the form read here already holds
    // the new state.
    connect(binding_.Button(kHomeEnabledControl), &QAbstractButton::clicked, this,
            [this] { Apply(EnablingAfterHomeClick(CurrentForm())); });
    // This rule also needs the enabling now in force, which is why Apply stores it; the home click
    // works from the form alone.
    connect(binding_.Button(kSoftLimitOnControl), &QAbstractButton::clicked, this,
            [this] { Apply(EnablingAfterSoftLimitClick(CurrentForm(), enabling_)); });
}

DialogForm CAxisDlg::CurrentForm() const
{
    DialogForm form;
    binding_.Read(form);
    return form;
}

// The soft limit has separate flags for its edits and its check, so one can be open while the
// other is locked. The deceleration edits and their check share a single flag.
void CAxisDlg::Apply(const AxisEnabling& enabling)
{
    enabling_ = enabling;
    SetReadOnly(binding_.Edit(kSoftLimitNegControl), !enabling.LimitsEditable);
    SetReadOnly(binding_.Edit(kSoftLimitPosControl), !enabling.LimitsEditable);
    binding_.Button(kSoftLimitOnControl)->setEnabled(enabling.SoftLimitCheckable);
    SetReadOnly(binding_.Edit(kDecelNegControl), !enabling.DecelEditable);
    SetReadOnly(binding_.Edit(kDecelPosControl), !enabling.DecelEditable);
    binding_.Button(kDecelOnControl)->setEnabled(enabling.DecelEditable);
}

// A refused form returns before the restart question and leaves the dialog open with what was
// typed.
void CAxisDlg::accept()
{
    if (!ConfirmAxisParams(services_.Machine, services_.Publisher, CurrentForm(), axis_))
        return;
    if (AskRestart(services_.Machine.Messages))
        QueueCloseRequest(services_);
    QDialog::accept();
}

} // namespace vantor
