// Answers the window's modal boxes the way a test scripts it: message boxes by their text, the
// cover screen by a click, input boxes with a typed text. Every box seen is recorded.
#pragma once

#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace vantor::testing {

struct SeenBox {
    QString caption;
    QString text;
    int icon = 0;  // QMessageBox::Icon
};

class BoxAnswerer {
public:
    // The button to press for a message box with this text (a QMessageBox::StandardButton);
    // 0 presses the box's default button.
    using Rule = std::function<int(const QString& text)>;
    // The text to type into an input box with this caption; an empty optional cancels it.
    using InputRule = std::function<QString(const QString& caption)>;

    explicit BoxAnswerer(Rule rule, InputRule input = {});
    // Called with each message box's text once it is on screen, before it is answered.
    void OnBox(std::function<void(const QString& text)> seen) { onBox_ = std::move(seen); }
    ~BoxAnswerer();

    const std::vector<SeenBox>& Seen() const { return seen_; }
    bool SawText(const QString& text) const;
    int CoversClicked() const { return covers_; }

private:
    void Poll();

    Rule rule_;
    InputRule input_;
    std::function<void(const QString&)> onBox_;
    QTimer timer_;
    std::vector<SeenBox> seen_;
    int covers_ = 0;
};

// Lets the event loop run until `done` or `limitMs` have passed; true when done.
bool WaitUntil(const std::function<bool()>& done, int limitMs);
// Lets the event loop run for `ms`.
void RunEventsFor(int ms);

} // namespace vantor::testing
