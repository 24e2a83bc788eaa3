// The margin left of the program text: line numbers as the checker counts them, marked lines red.
#include "scribe/line_number_margin.h"

#include "scribe/code_editor.h"

#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

namespace vantor::scribe {

LineNumberMargin::LineNumberMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {}

QSize LineNumberMargin::sizeHint() const { return QSize(editor_->MarginWidth(), 0); }

void LineNumberMargin::paintEvent(QPaintEvent* event) { editor_->PaintMargin(event); }

// A marked line's number shows its boxes, as the line itself does.
bool LineNumberMargin::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint inText(0, help->pos().y());
    const int line = editor_->cursorForPosition(inText).blockNumber();
    const QString text = editor_->MarkText(line);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

} // namespace vantor::scribe
