// The single-value input box.
#include "ui/input_box.h"

#include "ui/qt_text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

// Asks the operator for one line of text. AskValue builds the box, runs it modally and hands the
// text back as a std::string without checking it, so a confirmed empty line is an empty string and
// differs from a cancelled box.
InputBox::InputBox(const QString& caption, const QString& initial, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("请输入:"), this));
    edit_ = new QLineEdit(initial, this);
    // With the initial text selected, the first key typed replaces it.
    edit_->selectAll();
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Q("确定"));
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
    // Escape and the window's close button count as Cancel, as QDialog rejects on both.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return U8(box.Text());
}

} // namespace vantor
