// GBK, the operator's files' encoding, to and from UTF-8, the encoding of everything shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

class TextCodec {
public:
    virtual ~TextCodec() = default;

    // nullopt when the input is not valid in the source encoding or cannot be represented.
    virtual std::optional<std::string> GbkToUtf8(std::string_view gbk) = 0;
    virtual std::optional<std::string> Utf8ToGbk(std::string_view utf8) = 0;
};

bool IsValidUtf8(std::string_view bytes);

// Text of a file for display: kept as it is when it is valid UTF-8, else read as GBK; bytes that
// are neither become U+FFFD so the operator still sees the rest.
std::string TextForDisplay(TextCodec& codec, std::string_view bytes);

// Program bytes quoted in a message, made fit for any box or terminal: kept when they are valid
// UTF-8, else read as GBK character by character; a byte that is neither, and every control
// character but TAB, is shown as \xNN, so no program line can drive a terminal or cut a box short.
std::string QuoteProgramText(std::string_view bytes);

} // namespace vantor
