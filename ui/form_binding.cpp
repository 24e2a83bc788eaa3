// Dialog controls bound to their model's form.
#include "ui/form_binding.h"

#include "ui/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>

namespace vantor {

// Keeps a dialog's controls in maps keyed by control number and moves values between them and a
// DialogForm. The Add methods create and register the controls, after which Show fills them from
// the form and Read writes them back. The widgets belong to the owner passed in and the maps hold
// plain pointers, so a binding must not be used once its dialog is gone.
void SetReadOnly(QLineEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    // The editable colour comes from a fresh default palette, since an earlier read-only call may
    // have overwritten the edit's own.
    palette.setColor(QPalette::Base, readOnly ? palette.color(QPalette::Window) : QPalette().color(QPalette::Base));
    edit->setPalette(palette);
}

QString ControlName(int control) { return QStringLiteral("Control%1").arg(control); }

int FormBinding::AddEdits(QGridLayout* grid, int row, std::span<const DialogField> fields, QWidget* owner,
                          int column)
{
    for (const DialogField& field : fields) {
        QLineEdit* edit = AddEdit(field, owner);
        grid->addWidget(labels_[field.Control], row, column);
        grid->addWidget(edit, row, column + 1);
        // AddEdit has stored an entry for this number, null when the field has no unit; the third
        // column then stays empty.
        if (QLabel* unit = units_[field.Control])
            grid->addWidget(unit, row, column + 2);
        ++row;
    }
    // Three fields from row 2 fill rows 2 to 4 and return 5.
    return row;
}

QLineEdit* FormBinding::AddEdit(const DialogField& field, QWidget* owner)
{
    auto* label = new QLabel(Q(field.Label), owner);
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(ControlName(field.Control));
    edit->setMinimumWidth(90);
    label->setBuddy(edit);
    // Numbers must be unique within a binding: a second use replaces the pointer, and the earlier
    // edit stays on the dialog unbound.
    labels_[field.Control] = label;
    edits_[field.Control] = edit;
    units_[field.Control] = field.Unit.empty() ? nullptr : new QLabel(Q(field.Unit), owner);
    return edit;
}

QCheckBox* FormBinding::AddCheck(const DialogField& field, QWidget* owner)
{
    auto* box = new QCheckBox(Q(field.Label), owner);
    box->setObjectName(ControlName(field.Control));
    // Check boxes and radio buttons share one map, so Button, Show and Read treat them alike.
    buttons_[field.Control] = box;
    return box;
}

QRadioButton* FormBinding::AddRadio(const DialogField& field, QWidget* owner)
{
    auto* radio = new QRadioButton(Q(field.Label), owner);
    radio->setObjectName(ControlName(field.Control));
    // The model decides which of a pair is checked; the buttons do not exclude each other here.
    radio->setAutoExclusive(false);
    buttons_[field.Control] = radio;
    return radio;
}

QLineEdit* FormBinding::Edit(int control) const
{
    const auto it = edits_.find(control);
    return it == edits_.end() ? nullptr : it->second;
}

QAbstractButton* FormBinding::Button(int control) const
{
    const auto it = buttons_.find(control);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* FormBinding::Label(int control) const
{
    const auto it = labels_.find(control);
    return it == labels_.end() ? nullptr : it->second;
}

QLabel* FormBinding::Unit(int control) const
{
    const auto it = units_.find(control);
    return it == units_.end() ? nullptr : it->second;
}

void FormBinding::Show(const DialogForm& form) const
{
    for (const auto& [control, text] : form.Texts)
        if (QLineEdit* edit = Edit(control))
            edit->setText(Q(text));
    for (const auto& [control, checked] : form.Checks) {
        if (QAbstractButton* button = Button(control)) {
            // setChecked would emit toggled; blocking it keeps connected handlers from running
            // while the form is being shown.
            const QSignalBlocker quiet(button);
            button->setChecked(checked);
        }
    }
}

void FormBinding::Read(DialogForm& form) const
{
    // Only bound controls are written, so the form's other entries keep their values.
    for (const auto& [control, edit] : edits_)
        form.Texts[control] = U8(edit->text());
    for (const auto& [control, button] : buttons_)
        if (button->isCheckable())
            form.Checks[control] = button->isChecked();
}

} // namespace vantor
