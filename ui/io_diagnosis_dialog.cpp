// The diagnosis dialogs.
#include "ui/io_diagnosis_dialog.h"

#include "app/io_diagnosis_dialog.h"
#include "machine/machine_context.h"
#include "ui/form_binding.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantor {

namespace {

// A box that shows a signal; the operator cannot change it.
QCheckBox* Indicator(const QString& text, int control, QWidget* owner)
{
    auto* box = new QCheckBox(text, owner);
    box->setObjectName(ControlName(control));
    // Mouse and focus are taken away instead of disabling the box, which would draw it greyed.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// Builds three groups of boxes: inputs and axis signals, which Refresh keeps up to date, and
// outputs, whose clicks go to ClickOutputBox. The machine is held by reference and must outlive
// the dialog.
CExamin::CExamin(MachineContext& machine, QWidget* parent) : QDialog(parent), machine_(machine)
{
    setObjectName(QStringLiteral("CExamin"));
    setWindowTitle(Q(kIoDiagnosisTitle));
    auto* layout = new QVBoxLayout(this);
    auto* inputGroup = new QGroupBox(this);
    auto* inputGrid = new QGridLayout(inputGroup);
    auto* outputGroup = new QGroupBox(this);
    auto* outputGrid = new QGridLayout(outputGroup);
    // The port and axis signal counts must match the array sizes in the class: a larger count
    // would write past the end, a smaller one would leave null pointers for the later loops.
    for (int k = 0; k < kDiagnosedPorts; ++k) {
        const auto i = static_cast<std::size_t>(k);
        inputs_[i] = Indicator(Q(InputBoxText(k + 1)), kInputBoxControls[i], inputGroup);
        // Eight boxes to a row: k = 9, which is port 10, lands in row 1, column 1.
        inputGrid->addWidget(inputs_[i], k / 8, k % 8);
        outputs_[i] = new QCheckBox(Q(OutputBoxText(k + 1)), outputGroup);
        outputs_[i]->setObjectName(ControlName(kOutputBoxControls[i]));
        outputGrid->addWidget(outputs_[i], k / 8, k % 8);
        // The clicked signal comes from the operator's action and not from setChecked, so filling
        // in the output boxes below switches nothing.
        connect(outputs_[i], &QCheckBox::clicked, this,
                [this, k](bool checked) { ClickOutputBox(machine_, k + 1, checked); });
    }
    auto* axisGroup = new QGroupBox(this);
    auto* axisGrid = new QGridLayout(axisGroup);
    for (int k = 0; k < kAxisSignals; ++k) {
        const auto i = static_cast<std::size_t>(k);
        axis_[i] = Indicator(Q(AxisSignalText(k)), kAxisSignalControls[i], axisGroup);
        axisGrid->addWidget(axis_[i], k / 4, k % 4);
    }
    layout->addWidget(inputGroup);
    layout->addWidget(outputGroup);
    layout->addWidget(axisGroup);
    layout->addWidget(OkCancelButtons(this));

    const auto outputs = OutputBoxes(machine_.State.OutputImage.load());
    // Outputs are filled in once; Refresh leaves them alone, so afterwards they follow the
    // operator's clicks.
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        outputs_[i]->setChecked(outputs[i]);
    connect(&timer_, &QTimer::timeout, this, &CExamin::Refresh);
    // The first refresh comes one tick later; until then the input and axis boxes are unchecked.
    timer_.start(kIoDiagnosisTickMs);
}

void CExamin::Refresh()
{
    // A single reading feeds both groups of boxes.
    const IoSignals now = ReadIoSignals(machine_);
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        inputs_[i]->setChecked(now.Inputs[i]);
    for (std::size_t i = 0; i < axis_.size(); ++i)
        axis_[i]->setChecked(now.Axis[i]);
}

CExaminStsDlg::CExaminStsDlg(MachineContext& machine, QWidget* parent) : QDialog(parent), machine_(machine)
{
    setObjectName(QStringLiteral("CExaminStsDlg"));
    setWindowTitle(Q(kStatusWordsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // With a fixed-width font the characters keep their places when the words change.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    int row = 0;
    for (const char* label : {"GetStsX = ", "GetStsY = ", "GetCmdSts = ", "GetCrdSts = "}) {
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFont(fixed);
        box->setObjectName(QStringLiteral("StatusWord%1").arg(row));
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(box, row, 1);
        // Refresh uses x_ and y_ without a null check, so both must be set before the timer
        // starts.
        if (row == 0)
            x_ = box;
        if (row == 1)
            y_ = box;
        ++row;
    }
    layout->addLayout(grid);
    layout->addWidget(OkCancelButtons(this));
    connect(&timer_, &QTimer::timeout, this, &CExaminStsDlg::Refresh);
    timer_.start(kStatusWordsTickMs);
}

void CExaminStsDlg::Refresh()
{
    const StatusWords words = ReadStatusWords(machine_);
    x_->setText(Q(words.X));
    y_->setText(Q(words.Y));
}

// Accept, reject and closing the window all end in done, so stopping the timer here covers each of
// them and no refresh follows while the closed dialog still exists.
void CExaminStsDlg::done(int result)
{
    timer_.stop();
    QDialog::done(result);
}

} // namespace vantor
