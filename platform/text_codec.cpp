// UTF-8 validation and the display rule shared by every text codec.
#include "platform/text_codec.h"

#include "platform/gbk_characters.h"

#include <cstdint>
#include <cstdio>

namespace vantor {

namespace {

// Length of the valid UTF-8 sequence at the start of `bytes`, 0 when there is none. Overlong
// forms, surrogates and code points above U+10FFFF are invalid.
std::size_t Utf8SequenceLength(std::string_view bytes)
{
    // Where char is signed, a byte such as 0xE4 would be negative and miss the range tests below,
    // hence the cast.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // Read without a size check: callers must pass a non-empty view.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The smallest code point that needs this length, used below to reject overlong forms.
    std::uint32_t low = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, low = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, low = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, low = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 yields 0, below 0x800, and ED A0 80 yields the surrogate 0xD800; both have
    // well-formed bytes and are caught only here.
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}


// Tests byte ranges only. A pair that passes can still have no character, so DecodeGbk also needs
// the converter to accept it.
bool GbkPair(std::string_view bytes)
{
    if (bytes.size() < 2)
        return false;
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const auto trail = static_cast<std::uint8_t>(bytes[1]);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

void AppendEscaped(std::string& out, std::uint32_t value)
{
    // Callers pass single byte values, so the text is four characters and a terminator.
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(value));
    out += text;
}

std::string DecodeGbk(std::string_view bytes)
{
    std::string out;
    GbkConverter gbk;
    while (!bytes.empty()) {
        if (static_cast<std::uint8_t>(bytes[0]) < 0x80) {
            out.push_back(bytes[0]);
            bytes.remove_prefix(1);
        } else if (GbkPair(bytes) && gbk.DecodePair(bytes.substr(0, 2), out)) {
            bytes.remove_prefix(2);
        } else {
            // Only the lead byte is given up, so the next byte is tried afresh: 81 20 becomes \x81
            // followed by a space.
            AppendEscaped(out, static_cast<std::uint8_t>(bytes[0]));
            bytes.remove_prefix(1);
        }
    }
    return out;
}

// C0 controls but TAB, DEL, and the C1 controls (U+0080 to U+009F, C2 80 to C2 9F in UTF-8).
std::string EscapeControls(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(utf8[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            AppendEscaped(out, byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<std::uint8_t>(utf8[i + 1]) < 0xA0) {
            // Both bytes are consumed but only the second is shown: C2 85 becomes \x85. Valid
            // UTF-8 has at least 0x80 after C2, so the upper bound is enough.
            AppendEscaped(out, static_cast<std::uint8_t>(utf8[++i]));
        } else {
            out.push_back(utf8[i]);
        }
    }
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string TextForDisplay(TextCodec& codec, std::string_view bytes)
{
    // UTF-8 is tried first because many UTF-8 sequences also pass as GBK pairs and would decode to
    // wrong characters.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    if (auto decoded = codec.GbkToUtf8(bytes))
        return *decoded;
    std::string shown;
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            // This is U+FFFD in UTF-8. One replaces each bad byte, and reading resumes at the very
            // next byte.
            shown += "\xEF\xBF\xBD";
            bytes.remove_prefix(1);
            continue;
        }
        shown.append(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return shown;
}

std::string QuoteProgramText(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return EscapeControls(bytes);
    // Decoding must come first: in raw GBK, a pair such as C2 80 would look like a C1 control to
    // EscapeControls.
    return EscapeControls(DecodeGbk(bytes));
}

} // namespace vantor
