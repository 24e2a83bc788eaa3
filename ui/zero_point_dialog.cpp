// The zero-point and plate setup dialog.
#include "ui/zero_point_dialog.h"

#include "app/application.h"
#include "app/parameter_publisher.h"
#include "config/sys_data_file.h"
#include "app/program_document.h"
#include "machine/machine_context.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantor {

using namespace zero_point;

namespace {

// Returns the first entry with this number. A number not in the table gives the table's first
// entry, so the table must not be empty, and a mistyped number shows up as a wrong field, not as
// an error.
const DialogField& FieldOf(int control)
{
    for (const DialogField& field : ZeroPointControls())
        if (field.Control == control)
            return field;
    return ZeroPointControls().front();
}

// Gives an empty string when the control has no caption entry.
QString CaptionOf(int control)
{
    for (const DialogField& field : ZeroPointCaptions())
        if (field.Control == control)
            return Q(field.Label);
    return {};
}

// ShowModel sets the enabled and read-only state of the edits listed here. A new edit must be
// added to binding_ in the constructor and listed here, or the model's state for it is not
// applied.
constexpr int kEdits[] = {kDistX1, kDistY1, kDistX2, kDistY2, kPlateX, kPlateY, kLoadX, kLoadY,
                          kZeroMachineX, kZeroMachineY, kSearchMaxX, kSearchMaxY, kZeroWorkX, kZeroWorkY,
                          kCalibX, kCalibY};
// The radio buttons and check boxes whose enabled state follows the model. The kAutoLoadPoint push
// button is not among them, as it is created outside binding_.
constexpr int kButtons[] = {kTableKind, kGantryKind, kManual, kAutomatic, kConfirm, kSet2Valid,
                            kShowPlate, kLoadValid, kPhotoZero};

// The size comes from the document and the show flag from the services; accept writes the result
// back to both places.
PlateDisplay PlateOf(const DialogServices& services)
{
    return {services.Doc.Values.PlateSizeX, services.Doc.Values.PlateSizeY, services.Plate.Show};
}

} // namespace

CPunchDlg::CPunchDlg(DialogServices& services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      model_(services.Publisher.Params(), PlateOf(services), services.Machine.State, services.Machine.Messages)
{
    setObjectName(QStringLiteral("CPunchDlg"));
    setWindowTitle(Q(kZeroPointTitle));
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    // Radio buttons exclude each other within one parent, so each pair gets its own group box and
    // the two choices stay independent. The first control of a pair supplies the box's title.
    for (const auto& [first, second] : {std::pair{kTableKind, kGantryKind}, std::pair{kManual, kAutomatic}}) {
        auto* group = new QGroupBox(CaptionOf(first), this);
        auto* row = new QHBoxLayout(group);
        row->addWidget(binding_.AddRadio(FieldOf(first), group));
        row->addWidget(binding_.AddRadio(FieldOf(second), group));
        choices->addWidget(group);
    }
    layout->addLayout(choices);

    auto* grid = new QGridLayout;
    // Fills columns 1 to 4 of one grid row; column 0 is left for a caption or button and column 5
    // for a check box. Both edits are added to binding_ before their labels are asked for.
    const auto addPair = [&](int row, int x, int y) {
        binding_.AddEdit(FieldOf(x), this);
        binding_.AddEdit(FieldOf(y), this);
        grid->addWidget(binding_.Label(x), row, 1, Qt::AlignRight);
        grid->addWidget(binding_.Edit(x), row, 2);
        grid->addWidget(binding_.Label(y), row, 3, Qt::AlignRight);
        grid->addWidget(binding_.Edit(y), row, 4);
    };
    grid->addWidget(new QLabel(CaptionOf(kDistX1), this), 0, 0);
    addPair(0, kDistX1, kDistY1);
    grid->addWidget(binding_.AddCheck(FieldOf(kConfirm), this), 0, 5);
    addPair(1, kDistX2, kDistY2);
    grid->addWidget(binding_.AddCheck(FieldOf(kSet2Valid), this), 1, 5);
    grid->addWidget(new QLabel(CaptionOf(kPlateX), this), 2, 0);
    addPair(2, kPlateX, kPlateY);
    grid->addWidget(binding_.AddCheck(FieldOf(kShowPlate), this), 2, 5);
    auto* autoLoad = new QPushButton(Q(FieldOf(kAutoLoadPoint).Label), this);
    autoLoad->setObjectName(ControlName(kAutoLoadPoint));
    grid->addWidget(autoLoad, 3, 0);
    addPair(3, kLoadX, kLoadY);
    grid->addWidget(binding_.AddCheck(FieldOf(kLoadValid), this), 3, 5);
    layout->addLayout(grid);

    auto* photo = new QGroupBox(CaptionOf(kPhotoZero), this);
    auto* photoGrid = new QGridLayout(photo);
    int row = 0;
    for (const auto& [x, y] : {std::pair{kZeroMachineX, kZeroMachineY}, std::pair{kSearchMaxX, kSearchMaxY},
                               std::pair{kZeroWorkX, kZeroWorkY}, std::pair{kCalibX, kCalibY}}) {
        binding_.AddEdit(FieldOf(x), photo);
        binding_.AddEdit(FieldOf(y), photo);
        photoGrid->addWidget(binding_.Label(x), row, 0);
        photoGrid->addWidget(binding_.Edit(x), row, 1);
        photoGrid->addWidget(binding_.Label(y), row, 2);
        photoGrid->addWidget(binding_.Edit(y), row, 3);
        ++row;
    }
    photoGrid->addWidget(binding_.AddCheck(FieldOf(kPhotoZero), photo), row, 0);
    layout->addWidget(photo);
    layout->addWidget(OkCancelButtons(this));

    // These choices hand the focus to OK, so that Enter confirms the dialog.
    QWidget* ok = findChild<QWidget*>(QStringLiteral("OkButton"));
    // The clicked signal comes from the user's action and not from setChecked, so ShowModel can
    // set the buttons without starting another event.
    connect(static_cast<QRadioButton*>(Control(kManual)), &QRadioButton::clicked, this, [this, ok] {
        Event([this] { model_.ClickManual(); });
        ok->setFocus();
    });
    connect(static_cast<QRadioButton*>(Control(kAutomatic)), &QRadioButton::clicked, this, [this, ok] {
        Event([this] { model_.ClickAutomatic(); });
        // Focus moves to OK only when at least one axis has homing disabled: with X at 1 and Y at
        // 0 it moves, with both at 1 it stays. The parameters are read after the event, so they
        // include what the click changed.
        const MachineParams& p = model_.Params();
        if (p.XHomeEnabled == 0 || p.YHomeEnabled == 0)
            ok->setFocus();
    });
    connect(static_cast<QRadioButton*>(Control(kTableKind)), &QRadioButton::clicked, this, [this, ok] {
        Event([this] { model_.ClickKind(0); });
        ok->setFocus();
    });
    connect(static_cast<QRadioButton*>(Control(kGantryKind)), &QRadioButton::clicked, this, [this, ok] {
        Event([this] { model_.ClickKind(1); });
        ok->setFocus();
    });
    connect(static_cast<QCheckBox*>(Control(kConfirm)), &QCheckBox::clicked, this,
            [this] { Event([this] { model_.ClickConfirm(); }); });
    connect(static_cast<QCheckBox*>(Control(kLoadValid)), &QCheckBox::clicked, this,
            [this] { Event([this] { model_.ClickLoadPointValid(); }); });
    connect(static_cast<QCheckBox*>(Control(kPhotoZero)), &QCheckBox::clicked, this, [this] {
        Event([this] {
            model_.ClickPhotoZero();
            // The switch is in force at once, whether the dialog is confirmed or not.
            MachineParams params = services_.Publisher.Params();
            // Only this one value is taken from the model; the rest comes from the published set,
            // so other unconfirmed entries do not go out with it. Nothing is written to file here;
            // that waits for accept.
            params.PhotoZeroOn = model_.Params().PhotoZeroOn;
            services_.Publisher.Publish(params, services_.Publisher.Advanced());
        });
    });
    connect(autoLoad, &QPushButton::clicked, this, [this] { Event([this] { model_.AutoLoadPoint(); }); });
    // Sent when the edit is left or Enter is pressed, not at each keystroke, so the model does not
    // act on a half-typed number.
    connect(binding_.Edit(kLoadX), &QLineEdit::editingFinished, this,
            [this] { Event([this] { model_.LeaveLoadPoint(kAxisX); }); });
    connect(binding_.Edit(kLoadY), &QLineEdit::editingFinished, this,
            [this] { Event([this] { model_.LeaveLoadPoint(kAxisY); }); });

    // Comes last because ShowModel reaches every listed control through binding_, so all of them
    // must exist.
    model_.Open();
    ShowModel();
}

// Returns null when no child has this name. The constructor casts and connects the result
// unchecked, so the control must have been added before it is asked for.
QWidget* CPunchDlg::Control(int control) { return findChild<QWidget*>(ControlName(control)); }

void CPunchDlg::Event(const std::function<void()>& event)
{
    // Reading first brings typed text into the form; otherwise ShowModel would overwrite it with
    // older values.
    binding_.Read(model_.Form);
    event();
    ShowModel();
}

void CPunchDlg::ShowModel()
{
    // The radio buttons show the model's choice, whatever a click did to the button itself.
    model_.Form.Checks[kTableKind] = model_.Kind() == 0;
    model_.Form.Checks[kGantryKind] = model_.Kind() == 1;
    model_.Form.Checks[kManual] = model_.Positioning() == 0;
    model_.Form.Checks[kAutomatic] = model_.Positioning() == 1;
    binding_.Show(model_.Form);
    for (const int control : kEdits) {
        QLineEdit* edit = binding_.Edit(control);
        edit->setEnabled(model_.Enabled(control));
        SetReadOnly(edit, model_.ReadOnly(control));
    }
    for (const int control : kButtons)
        binding_.Button(control)->setEnabled(model_.Enabled(control));
}

void CPunchDlg::accept()
{
    // Picks up text typed into the controls since the last event, so that Ok judges what the
    // operator sees.
    binding_.Read(model_.Form);
    ShowModel();
    // Without a result the dialog stays open, and neither the document, the file nor the published
    // parameters are touched.
    const std::optional<ZeroPointResult> result = model_.Ok();
    if (!result)
        return;
    CMardekDoc& doc = services_.Doc;
    doc.FitViewRequest = true;
    doc.Values.PlateSizeX = result->Plate.SizeX;
    doc.Values.PlateSizeY = result->Plate.SizeY;
    services_.Plate = result->Plate;
    SaveMachineParams(result->Params, services_.App.Files());
    services_.Publisher.Publish(result->Params, services_.Publisher.Advanced());
    // Requested again so that it stands when the dialog closes, even if publishing has already
    // used up the first request.
    doc.FitViewRequest = true;
    QDialog::accept();
}

} // namespace vantor
