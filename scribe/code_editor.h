// The program text with its line-number margin, the marked lines of the check and the line in use.
#pragma once

#include "scribe/check_box.h"

#include <QPlainTextEdit>

#include <map>
#include <vector>

namespace vantor::scribe {

class LineNumberMargin;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // Marks the lines the boxes name; a box without a line marks none.
    void SetMarks(const std::vector<CheckBox>& boxes);
    // The marked lines, each with the texts of its boxes.
    const std::map<int, QStringList>& Marks() const { return marks_; }

    // Puts the cursor at the start of line `line` (zero-based, as the margin shows it).
    void GoToLine(int line);

    int MarginWidth() const;
    void PaintMargin(QPaintEvent* event);
    QString MarkText(int line) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void UpdateMarginWidth();
    void UpdateMargin(const QRect& rect, int dy);
    void UpdateSelections();

    LineNumberMargin* margin_;
    std::map<int, QStringList> marks_;
};

} // namespace vantor::scribe
