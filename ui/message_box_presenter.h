// The operator's message boxes as QMessageBox, and the prompt broker that brings the workers'
// boxes to the window's thread.
#pragma once

#include "app/prompt_broker.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace vantor {

// Shows one box, modal, with the request's caption, text, icon and buttons; returns the answer.
// Closing the box with its close button answers as the safe button does.
MessageAnswer PresentMessageBox(QWidget* parent, const PromptRequest& request);

// Owns the broker. Worker requests wake the window's thread through a queued call; the boxes are
// shown there, parented to the main window once there is one. A worker never blocks the window.
class QtPromptBroker : public QObject {
    Q_OBJECT
public:
    QtPromptBroker();
    ~QtPromptBroker() override;

    PromptBroker& Broker() { return *broker_; }
    void SetParentWindow(QWidget* window) { parent_ = window; }
    QWidget* ParentWindow() const { return parent_; }

private slots:
    void ServePending();

private:
    std::unique_ptr<PromptBroker> broker_;
    QPointer<QWidget> parent_;
};

} // namespace vantor
