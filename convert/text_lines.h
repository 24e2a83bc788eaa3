// Reads a converter's input text line by line, as a Windows text-mode file reader would.
#pragma once

#include <cstddef>
#include <string_view>

namespace vantor {

// Input files usually come from Windows machines, so a CR right before an LF belongs to the line
// end; any other CR is part of the line. The last line need not end with an LF.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}

    // The next line without its line end; false when the text is exhausted.
    bool Next(std::string_view& line);

    // The next line, or an empty line past the end: fixed-position reads complete the step
    // they are in even when the file is cut short.
    std::string_view NextOrEmpty();

    bool AtEnd() const { return position_ >= text_.size(); }

    // How many lines have been read: the number of the last line returned, counting from 1.
    std::size_t LineNumber() const { return lineNumber_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t lineNumber_ = 0;
};

} // namespace vantor
