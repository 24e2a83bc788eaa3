// The scripted answers to the window's boxes.
#include "box_answerer.h"

#include "ui/input_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace vantor::testing {

// Polls every 40 ms. A modal box runs an event loop of its own, so the timer keeps firing while
// the code that opened the box is held up in it. Both rules may be empty.
BoxAnswerer::BoxAnswerer(Rule rule, InputRule input) : rule_(std::move(rule)), input_(std::move(input))
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(40);
}

BoxAnswerer::~BoxAnswerer() { timer_.stop(); }

// Compares the whole text, not a part of it. Input boxes are recorded with their title and an
// empty text, so they cannot be found by what they ask.
bool BoxAnswerer::SawText(const QString& text) const
{
    for (const SeenBox& box : seen_)
        if (box.text == text)
            return true;
    return false;
}

// Handles at most one modal window per tick; a box opened by the answer waits for a later tick.
void BoxAnswerer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen_.push_back({box->windowTitle(), box->text(), static_cast<int>(box->icon())});
        if (onBox_)
            onBox_(box->text());
        // A rule returns the number of a standard button, or 0 for no preference. With 0, or a
        // button the box lacks, the default button is clicked, else the first one.
        const int wanted = rule_ ? rule_(box->text()) : 0;
        QAbstractButton* button = wanted != 0 ? box->button(static_cast<QMessageBox::StandardButton>(wanted)) : nullptr;
        if (button == nullptr)
            button = box->defaultButton() != nullptr ? box->defaultButton() : box->buttons().value(0);
        if (button != nullptr)
            button->click();
        return;
    }
    if (modal->objectName() == QStringLiteral("CoverScreen")) {
        if (auto* picture = modal->findChild<QPushButton*>(QStringLiteral("CoverPicture"))) {
            ++covers_;
            picture->click();
        }
        return;
    }
    if (auto* input = qobject_cast<InputBox*>(modal)) {
        seen_.push_back({input->windowTitle(), QString(), 0});
        const QString text = input_ ? input_(input->windowTitle()) : QString();
        // A null string cancels the box, which is also what happens without an input rule. An
        // empty but non-null string is entered and accepted.
        if (text.isNull()) {
            input->reject();
            return;
        }
        input->findChild<QLineEdit*>()->setText(text);
        input->accept();
    }
}

// The condition is tested once before any event runs and once more at the end, so it must bear
// repeated calls. The limit is looked at on the 10 ms polls, and a wait can overrun it slightly.
bool WaitUntil(const std::function<bool()>& done, int limitMs)
{
    // A real event loop, as the program's own, so the window's timers keep their pace.
    QEventLoop loop;
    QTimer poll;
    QDeadlineTimer deadline(limitMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    if (!done())
        loop.exec();
    return done();
}

void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace vantor::testing
