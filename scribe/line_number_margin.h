// The margin left of the program text: line numbers as the checker counts them, marked lines red.
#pragma once

#include <QWidget>

namespace vantor::scribe {

class CodeEditor;

class LineNumberMargin : public QWidget {
public:
    explicit LineNumberMargin(CodeEditor* editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    CodeEditor* editor_;
};

} // namespace vantor::scribe
