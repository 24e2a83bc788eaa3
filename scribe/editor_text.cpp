// The text of the editor's document as the encoder takes it: UTF-8, LF between lines.
#include "scribe/editor_text.h"

#include <QTextDocument>

namespace vantor::scribe {

// toPlainText would turn no-break spaces into plain ones; the raw text keeps them and separates
// lines with paragraph separators.
std::string EditorText(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.toStdString();
}

} // namespace vantor::scribe
