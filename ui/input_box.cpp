// The single-value input box.
#include "ui/input_box.h"

#include "ui/qt_text.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

InputBox::InputBox(const QString& caption, const QString& initial, QWidget* parent, bool masked) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* framed = new QVBoxLayout(frame);
    framed->addWidget(new QLabel(Q("请输入:"), frame));
    edit_ = new QLineEdit(initial, frame);
    edit_->selectAll();
    if (masked) {
        edit_->setEchoMode(QLineEdit::Password);
        edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*'
        edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    framed->addWidget(edit_);
    layout->addWidget(frame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Q("确认"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

QString InputBox::Text() const { return edit_->text(); }

std::optional<std::string> AskValue(QWidget* parent, const std::string& caption, const std::string& initial)
{
    InputBox box(Q(caption), Q(initial), parent);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return U8(box.Text());
}

} // namespace vantor

namespace vantor {

std::optional<std::string> AskMaskedValue(QWidget* parent, const std::string& caption)
{
    InputBox box(Q(caption), QString(), parent, true);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return U8(box.Text());
}

} // namespace vantor
