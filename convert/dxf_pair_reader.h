// Reads a DXF text file as what it is: group code / value pairs, the code on one line, the value on
// the next.
#pragma once

#include "convert/text_lines.h"

#include <cstddef>
#include <string_view>

namespace vantor {

struct DxfPair {
    int code = 0;
    std::string_view value;  // the value line as it stands, without its line end
    std::size_t line = 0;    // the line number of the group code
};

enum class DxfRead {
    Pair,
    End,         // the text is exhausted
    Unreadable,  // a group code line that is not a number; only that line was consumed
};

class DxfPairReader {
public:
    explicit DxfPairReader(std::string_view text) : lines_(text) {}

    // The next pair. A group code on the last line of the file gets an empty value, as a reader
    // running past the end of the file reads empty lines.
    DxfRead Next(DxfPair& pair);

    // The number of the last line read.
    std::size_t LineNumber() const { return lines_.LineNumber(); }

private:
    TextLines lines_;
};

// A group code line: an integer with any blank padding on either side ("  0", "0", "0  ", " 10").
bool ParseGroupCode(std::string_view line, int& code);

} // namespace vantor
