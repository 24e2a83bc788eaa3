// Program bytes to editable text and back, so that saving an unchanged buffer writes the same bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor::scribe {

// The program's own encoding is GBK; a file whose bytes are valid UTF-8 (and not plain ASCII)
// stays UTF-8.
enum class TextEncoding { Gbk, Utf8 };
// CrLf only when every line end of the file is CR LF; a CR of a mixed file then stays in its line.
enum class LineEnd { Lf, CrLf };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Gbk;
    LineEnd lineEnd = LineEnd::CrLf;
};

// A byte the editor cannot show as a character (invalid in the file's encoding, a control
// character other than TAB and LF, or a lone CR) stands in the text as one private-use
// character, kHeldByteBase + the byte, and is written back as that byte.
inline constexpr char32_t kHeldByteBase = 0xF700;
inline constexpr bool IsHeldByte(char32_t c) { return c >= kHeldByteBase && c <= kHeldByteBase + 0xFF; }

struct DecodedProgram {
    std::string text;  // UTF-8, lines separated by LF; no LF after a last line without a line end
    TextFormat format;
};

DecodedProgram DecodeProgram(std::string_view bytes);

// The first character that the encoding cannot hold: its zero-based line and the character.
struct UnencodableCharacter {
    int line = 0;
    char32_t character = 0;
};

// The file's bytes for `text` (UTF-8 with LF line separators). With GBK, a character that GBK
// cannot hold makes it fail and `problem` names it; `lenient` writes such characters as the byte
// 0x80, which the program language ignores, for a check of the text instead.
std::optional<std::string> EncodeProgram(std::string_view text, const TextFormat& format,
                                         UnencodableCharacter* problem = nullptr, bool lenient = false);

} // namespace vantor::scribe
