// Line splitting of converter input: LF ends a line, a CR before it is dropped.
#include "convert/text_lines.h"

namespace vantor {

bool TextLines::Next(std::string_view& line)
{
    if (AtEnd()) {
        return false;
    }
    ++lineNumber_;
    const std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) {
        line = text_.substr(position_);
        position_ = text_.size();
        return true;
    }
    line = text_.substr(position_, end - position_);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    position_ = end + 1;
    return true;
}

std::string_view TextLines::NextOrEmpty()
{
    // An empty text that still points somewhere: number readers copy from it.
    std::string_view line;
    return Next(line) ? line : std::string_view("");
}

} // namespace vantor
