// Program bytes to editable text and back, so that saving an unchanged buffer writes the same bytes.
#include "scribe/program_encoding.h"

#include "platform/text_codec.h"
#include "platform/gbk_characters.h"

#include <cstdint>

namespace vantor::scribe {
namespace {

std::uint8_t ByteAt(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendHeld(std::string& out, std::uint8_t byte) { AppendUtf8(out, kHeldByteBase + byte); }

// The length of the UTF-8 sequence its lead byte announces (1 for a byte that leads none).
std::size_t SequenceLength(std::uint8_t lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    return lead >= 0xC2 ? 2 : 1;
}

char32_t CodePoint(std::string_view sequence)
{
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 1)
        return lead;
    char32_t c = lead & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i)
        c = (c << 6) | (static_cast<std::uint8_t>(sequence[i]) & 0x3F);
    return c;
}

// Characters of a UTF-8 file that an edit would not keep: the private-use characters that stand
// for held bytes, and the line and paragraph separators, which a text edit turns into line ends.
bool NeedsHolding(char32_t c) { return IsHeldByte(c) || c == 0x2028 || c == 0x2029; }

// A byte below 0x80 that a text edit would change or hide: control characters but TAB and LF.
bool IsHiddenControl(std::uint8_t byte) { return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F; }

void AppendAscii(std::string& out, std::uint8_t byte)
{
    if (IsHiddenControl(byte))
        AppendHeld(out, byte);
    else
        out += static_cast<char>(byte);
}

bool AllLineEndsAreCrLf(std::string_view bytes)
{
    bool any = false;
    for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
        if (i == 0 || bytes[i - 1] != '\r')
            return false;
        any = true;
    }
    return any || bytes.find('\n') == std::string_view::npos;
}

bool HasHighBytes(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<std::uint8_t>(c) >= 0x80)
            return true;
    return false;
}

// A lead and a trail byte of GBK's two-byte range; iconv alone would also take a lone 0x80 (as
// the euro sign of code page 936), which a two-byte step would then swallow the next byte with.
bool IsGbkPair(std::string_view pair)
{
    if (pair.size() < 2)
        return false;
    const std::uint8_t lead = ByteAt(pair, 0);
    const std::uint8_t trail = ByteAt(pair, 1);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Decodes the non-ASCII character at `i`, or holds its first byte; returns the bytes consumed.
std::size_t DecodeHigh(std::string_view bytes, std::size_t i, TextEncoding encoding, GbkConverter& gbk,
                       std::string& out)
{
    if (encoding == TextEncoding::Utf8) {
        const std::string_view sequence = bytes.substr(i, SequenceLength(ByteAt(bytes, i)));
        if (NeedsHolding(CodePoint(sequence))) {
            // Held byte by byte, so that it is written back as it was.
            for (const char c : sequence)
                AppendHeld(out, static_cast<std::uint8_t>(c));
        } else {
            out.append(sequence);
        }
        return sequence.size();
    }
    if (IsGbkPair(bytes.substr(i, 2)) && gbk.DecodePair(bytes.substr(i, 2), out))
        return 2;
    AppendHeld(out, ByteAt(bytes, i));
    return 1;
}

} // namespace

DecodedProgram DecodeProgram(std::string_view bytes)
{
    DecodedProgram decoded;
    TextFormat& format = decoded.format;
    format.lineEnd = AllLineEndsAreCrLf(bytes) ? LineEnd::CrLf : LineEnd::Lf;
    format.encoding = HasHighBytes(bytes) && IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
    GbkConverter gbk;
    std::string& out = decoded.text;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t byte = ByteAt(bytes, i);
        if (byte == '\r' && format.lineEnd == LineEnd::CrLf && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;  // the CR of a CR LF line end
        } else if (byte >= 0x80) {
            i += DecodeHigh(bytes, i, format.encoding, gbk, out);
        } else {
            AppendAscii(out, byte);
            ++i;
        }
    }
    return decoded;
}

std::optional<std::string> EncodeProgram(std::string_view text, const TextFormat& format,
                                         UnencodableCharacter* problem, bool lenient)
{
    const std::string_view lineEnd = format.lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    GbkConverter gbk;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    int line = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view sequence = text.substr(i, SequenceLength(ByteAt(text, i)));
        i += sequence.size();
        const char32_t c = CodePoint(sequence);
        if (c == '\n') {
            out.append(lineEnd);
            ++line;
        } else if (IsHeldByte(c)) {
            out += static_cast<char>(c - kHeldByteBase);
        } else if (c < 0x80 || format.encoding == TextEncoding::Utf8) {
            out.append(sequence);
        } else if (!gbk.EncodeCharacter(sequence, out)) {
            if (!lenient) {
                if (problem != nullptr)
                    *problem = UnencodableCharacter{line, c};
                return std::nullopt;
            }
            out += '\x80';
        }
    }
    return out;
}

} // namespace vantor::scribe
