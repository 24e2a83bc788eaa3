// Group code / value pairs of a DXF text file.
#include "convert/dxf_pair_reader.h"

#include <charconv>

namespace vantor {

// Reads a text as pairs of lines, a group code and then its value. Next ends when no code line is
// left and passes each code line through ParseGroupCode.
bool ParseGroupCode(std::string_view line, int& code)
{
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return false;
    }
    const std::size_t last = line.find_last_not_of(kBlanks);
    const std::string_view digits = line.substr(first, last - first + 1);
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, code);
    // Both tests are needed: "10x" converts to 10 without an error but stops before the x, and a
    // number too large for int gives an error.
    return error == std::errc() && stop == end;
}

DxfRead DxfPairReader::Next(DxfPair& pair)
{
    std::string_view codeLine;
    if (!lines_.Next(codeLine)) {
        return DxfRead::End;
    }
    // Taken before the value is read, because that moves the line count on.
    pair.line = lines_.LineNumber();
    if (!ParseGroupCode(codeLine, pair.code)) {
        return DxfRead::Unreadable;
    }
    pair.value = lines_.NextOrEmpty();
    return DxfRead::Pair;
}

} // namespace vantor
