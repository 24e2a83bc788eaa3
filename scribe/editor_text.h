// The text of the editor's document as the encoder takes it: UTF-8, LF between lines.
#pragma once

#include <string>

class QTextDocument;

namespace vantor::scribe {

// Every character kept as typed (a no-break space stays one), lines joined by LF.
std::string EditorText(const QTextDocument& document);

} // namespace vantor::scribe
