// The status panel docked on the right (dialog 128): coordinates, counters, clocks, limit
// messages, speed override, stop, drilling lamp, clamp button and the installation's logo.
#pragma once

#include "app/command_ids.h"

#include <QWidget>

#include <map>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace vantor {

class StatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    void SetText(PanelControl control, const QString& text);
    QString Text(PanelControl control) const;
    void SetDrillingLamp(bool on);
    void SetClampCaption(const QString& caption);
    // Places the lower controls for the panel's present size.
    void LayOut();
    // Nothing is shown in the logo's place when there is no picture.
    void SetLogo(const QPixmap& logo);

    static constexpr int kWidth = 250;
    // The upper frame's contents above the lower frame's 220 pixels.
    static constexpr int kMinimumHeight = 600;

signals:
    void CommandTriggered(vantor::CommandId command);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* AddValue(PanelControl control, const char* initial);
    void BuildUpperFrame();
    void BuildLowerFrame();

    std::map<PanelControl, QLabel*> labels_;
    QFrame* upper_ = nullptr;
    QFrame* lower_ = nullptr;
    QToolButton* speedDown_ = nullptr;
    QToolButton* speedUp_ = nullptr;
    QPushButton* stop_ = nullptr;
    QToolButton* lamp_ = nullptr;
    QPushButton* clamp_ = nullptr;
    QLabel* logo_ = nullptr;
};

// The run-time font of the machining clock: "仿宋_GB2312", 24 pixels, falling back to an
// installed Chinese font.
QFont ClockFont();

} // namespace vantor
