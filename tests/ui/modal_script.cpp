// The scripted operator of the modal dialogs.
#include "modal_script.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace vantor::testing {

void SaveShot(QWidget& widget, const QString& file)
{
    const QString folder = QStringLiteral(VANTOR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    // Pending paint and layout events are handled first, so the picture shows the dialog's current
    // state.
    QApplication::processEvents();
    widget.grab().save(folder + QLatin1Char('/') + file);
}

ModalScript::ModalScript()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(20);
}

ModalScript& ModalScript::Then(const QString& objectName, Action action, const QString& shot)
{
    steps_.push_back({objectName, std::move(action), shot});
    return *this;
}

void ModalScript::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // acting_ covers the gap between taking a step and starting its action, so the next step
    // cannot be matched too early.
    if (acting_ || steps_.empty() || modal == nullptr || !modal->isVisible() ||
        modal->objectName() != steps_.front().objectName)
        return;
    Step step = std::move(steps_.front());
    // The step is removed before it is played, so a nested dialog meets the next one.
    steps_.pop_front();
    seen_ << modal->objectName();
    acting_ = true;
    // With the dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, modal, [this, modal, step = std::move(step)] {
        if (!step.shot.isEmpty())
            SaveShot(*modal, step.shot);
        acting_ = false;  // before the action: it may block in a nested dialog
        step.action(*modal);
    });
}

} // namespace vantor::testing
