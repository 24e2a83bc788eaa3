// Plays the operator on the window's modal dialogs: each step waits for a dialog with the given
// object name to be the active modal widget, leaves a picture of it in the screenshot folder, and
// then acts on it. Steps run in order; the actions run outside the polling timer so that an
// action may open a nested dialog of its own.
#pragma once

#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace vantor::testing {

class ModalScript {
public:
    using Action = std::function<void(QWidget& dialog)>;

    ModalScript();
    // `shot`, when not empty, names the picture taken when the dialog is seen ("dialog_x.png").
    ModalScript& Then(const QString& objectName, Action action, const QString& shot = {});
    bool Done() const { return steps_.empty(); }
    // Object names of the modal widgets seen, in order.
    const QStringList& Seen() const { return seen_; }

private:
    void Poll();

    struct Step {
        QString objectName;
        Action action;
        QString shot;
    };
    std::deque<Step> steps_;
    QStringList seen_;
    QTimer timer_;
    bool acting_ = false;
};

// Saves a picture of the widget into the screenshot folder.
void SaveShot(QWidget& widget, const QString& file);

} // namespace vantor::testing
