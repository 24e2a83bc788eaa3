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
    InputBox(const QString& caption, const QString& initial, QWidget* parent);
    QString Text() const;

private:
    QLineEdit* edit_;
};

// Modal; the confirmed text, or nothing when cancelled.
std::optional<std::string> AskValue(QWidget* parent, const std::string& caption, const std::string& initial);

} // namespace vantor
