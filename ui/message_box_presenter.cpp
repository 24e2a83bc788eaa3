// QMessageBox for the operator's boxes.
#include "ui/message_box_presenter.h"

#include "ui/qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>

#include <thread>

namespace vantor {

namespace {

// Turns a prompt request into a modal QMessageBox and the pressed button back into an answer.
// PresentMessageBox maps the icon and the button set, renames the buttons and runs the box.
// QtPromptBroker gives the broker two callbacks: one shows a box through PresentMessageBox, the
// other posts ServePending to the thread the object lives in.
QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

// The escape button is the declining one of its set, and Ok where Ok stands alone: YesNoCancel
// escapes to Cancel, YesNo to No.
ButtonSet ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case MessageButtons::YesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case MessageButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case MessageButtons::Ok: break;
    }
    return {QMessageBox::Ok, QMessageBox::Ok};
}

MessageAnswer AnswerOf(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return SafeAnswer(buttons);
    }
}

// The texts of the framework's buttons in the operator's language.
void NameButtons(QMessageBox& box)
{
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } names[] = {{QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是(&Y)"},
                 {QMessageBox::No, "否(&N)"}};
    // button() gives null for a button the box does not have, so one table serves all the sets.
    for (const auto& name : names)
        if (QAbstractButton* button = box.button(name.button))
            button->setText(Q(name.text));
}

} // namespace

MessageAnswer PresentMessageBox(QWidget* parent, const PromptRequest& request)
{
    const ButtonSet set = ButtonsOf(request.buttons);
    QMessageBox box(IconOf(request.icon), Q(request.caption), Q(request.text), set.buttons, parent);
    // Escape and the close button then make exec() return this button, which AnswerOf maps like a
    // click.
    box.setEscapeButton(set.escape);
    box.setObjectName(QStringLiteral("VantorMessageBox"));
    NameButtons(box);
    return AnswerOf(box.exec(), request.buttons);
}

QtPromptBroker::QtPromptBroker()
{
    // The id is the constructing thread's, so the object must be created on the window's thread.
    // parent_ is read when a box is shown, so a window set later still becomes its parent.
    broker_ = std::make_unique<PromptBroker>(
        std::this_thread::get_id(), [this](const PromptRequest& request) { return PresentMessageBox(parent_, request); },
        [this] { QMetaObject::invokeMethod(this, "ServePending", Qt::QueuedConnection); });
}

// Closed while the object is still whole, because both callbacks use this.
QtPromptBroker::~QtPromptBroker() { broker_->Close(); }

void QtPromptBroker::ServePending() { broker_->ServePending(); }

} // namespace vantor
