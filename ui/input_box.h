// The single-value input box (CAddDlg): a caption, the prompt "请输入:", one line of text.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace vantor {

class InputBox : public QDialog {
    Q_OBJECT
public:
    // A masked box shows '*' for every character typed (a password).
    InputBox(const QString& caption, const QString& initial, QWidget* parent, bool masked = false);
    QString Text() const;

private:
    QLineEdit* edit_;
};

// Modal; the confirmed text, or nothing when cancelled.
std::optional<std::string> AskValue(QWidget* parent, const std::string& caption, const std::string& initial);
// The same box for a password, masked and empty.
std::optional<std::string> AskMaskedValue(QWidget* parent, const std::string& caption);

} // namespace vantor
