// Binds the labelled edits and check boxes of a dialog to its model's DialogForm, by control
// number: each control is named "Control<number>" so that tests and screenshots find it.
#pragma once

#include "app/dialog_texts.h"

#include <QString>

#include <map>
#include <span>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace vantor {

class FormBinding {
public:
    // Adds one row per field to `grid` from `row` on, in the three columns from `column`: label,
    // edit, unit label. Returns the next row.
    int AddEdits(QGridLayout* grid, int row, std::span<const DialogField> fields, QWidget* owner, int column = 0);
    QLineEdit* AddEdit(const DialogField& field, QWidget* owner);
    QCheckBox* AddCheck(const DialogField& field, QWidget* owner);
    QRadioButton* AddRadio(const DialogField& field, QWidget* owner);

    QLineEdit* Edit(int control) const;
    QAbstractButton* Button(int control) const;
    QLabel* Label(int control) const;  // the edit's label, or null
    QLabel* Unit(int control) const;   // the edit's unit label, or null

    // Controls from the form / the form from the controls.
    void Show(const DialogForm& form) const;
    void Read(DialogForm& form) const;

private:
    std::map<int, QLineEdit*> edits_;
    std::map<int, QAbstractButton*> buttons_;
    std::map<int, QLabel*> labels_;
    std::map<int, QLabel*> units_;
};

// Read-only edits look it, as the operator knows them: the window's colour behind the text.
void SetReadOnly(QLineEdit* edit, bool readOnly);

// The object name of a control: "Control1004".
QString ControlName(int control);

} // namespace vantor
