// The program text with its line-number margin, the marked lines of the check and the line in use.
#include "scribe/code_editor.h"

#include "scribe/line_number_margin.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

namespace vantor::scribe {
namespace {

// Shows program text beside a separate margin widget that carries the line numbers. SetMarks turns
// the check's boxes into a map from line to messages, and that map feeds the margin's highlighted
// numbers, the row backgrounds and the tooltips. Qt's signals keep the view in step: a new block
// count changes the reserved width, an update request scrolls or repaints the margin, and a cursor
// move rebuilds the row backgrounds. Lines are zero-based block numbers throughout.
const QColor kMarkedLine(255, 215, 215);
const QColor kCurrentLine(255, 250, 215);
const QColor kMarginBackground(236, 236, 236);
const QColor kMarginNumber(120, 120, 120);
const QColor kMarkedNumberBackground(200, 30, 30);

} // namespace

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), margin_(new LineNumberMargin(this))
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Measured after setFont, since the width of four spaces depends on the font in use.
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMarginWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::UpdateMargin);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::UpdateSelections);
    // The signals report later changes only, so the starting state is set up by hand.
    UpdateMarginWidth();
    UpdateSelections();
}

void CodeEditor::SetMarks(const std::vector<CheckBox>& boxes)
{
    // Each call replaces all earlier marks. Boxes without a line are skipped, and several boxes on
    // one line are kept in their order.
    marks_.clear();
    for (const CheckBox& box : boxes)
        if (box.line)
            marks_[*box.line].append(QString::fromStdString(box.caption) + QStringLiteral(": ") +
                                     QString::fromStdString(box.text));
    UpdateSelections();
    // The row backgrounds belong to the text area; the margin paints its own marks and needs its
    // own repaint.
    margin_->update();
}

QString CodeEditor::MarkText(int line) const
{
    const auto found = marks_.find(line);
    return found == marks_.end() ? QString() : found->second.join(QStringLiteral("\n\n"));
}

void CodeEditor::GoToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    // A line outside the document leaves cursor, scroll position and focus alone.
    if (!block.isValid())
        return;
    setTextCursor(QTextCursor(block));
    centerCursor();
    setFocus();
}

int CodeEditor::MarginWidth() const
{
    // Numbering starts at 0, so 1000 lines end at 999 and fit three digits, while 1001 lines need
    // four. The minimum of three keeps short programs from shifting the text as they grow.
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount() - 1)).size());
    return 12 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits);
}

void CodeEditor::UpdateMarginWidth() { setViewportMargins(MarginWidth(), 0, 0, 0); }

void CodeEditor::UpdateMargin(const QRect& rect, int dy)
{
    if (dy != 0)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void CodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // Covers the strip that setViewportMargins keeps free to the left of the text.
    margin_->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
}

// The numbers are the block numbers: the first line is 0, as in the checker's boxes.
void CodeEditor::PaintMargin(QPaintEvent* event)
{
    QPainter painter(margin_);
    painter.fillRect(event->rect(), kMarginBackground);
    QTextBlock block = firstVisibleBlock();
    // The content offset turns document coordinates into viewport ones, so numbers line up with
    // their rows when scrolled.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            const QRect row(0, top, margin_->width() - 6, height);
            const bool marked = marks_.count(block.blockNumber()) != 0;
            if (marked)
                painter.fillRect(QRect(0, top, margin_->width(), height), kMarkedNumberBackground);
            painter.setPen(marked ? Qt::white : kMarginNumber);
            painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(block.blockNumber()));
        }
        top += height;
        block = block.next();
    }
}

void CodeEditor::UpdateSelections()
{
    QList<QTextEdit::ExtraSelection> selections;
    for (const auto& [line, texts] : marks_) {
        const QTextBlock block = document()->findBlockByNumber(line);
        // The text may have shrunk since the check, leaving a mark past the last line.
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection marked;
        marked.format.setBackground(kMarkedLine);
        marked.format.setProperty(QTextFormat::FullWidthSelection, true);
        marked.cursor = QTextCursor(block);
        selections.append(marked);
    }
    QTextEdit::ExtraSelection current;
    // The current row is added last and covers a mark on the same line, so there it takes a darker
    // mark colour to keep the mark visible.
    current.format.setBackground(marks_.count(textCursor().blockNumber()) ? kMarkedLine.darker(108) : kCurrentLine);
    current.format.setProperty(QTextFormat::FullWidthSelection, true);
    current.cursor = textCursor();
    // Without this, a selection over several lines would tint more than the cursor's row.
    current.cursor.clearSelection();
    selections.append(current);
    setExtraSelections(selections);
}

// Hovering a marked line shows its boxes' captions and messages.
bool CodeEditor::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QPlainTextEdit::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // The event's position is relative to the whole editor, but cursorForPosition expects viewport
    // coordinates, which start after the margin.
    const QPoint inViewport = viewport()->mapFrom(this, help->pos());
    const QString text = MarkText(cursorForPosition(inViewport).blockNumber());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

} // namespace vantor::scribe
