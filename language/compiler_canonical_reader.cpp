// Reads a canonical line into the texts of its letters, and the C library's number conversions.
#include "language/compiler_canonical_reader.h"

#include "language/letter_mask.h"

#include "platform/c_numbers.h"

#include <cstdlib>
#include <limits>

namespace vantor {
namespace {

// The letters the compiler reads; bytes after any other letter are dropped.
// (A bit a letter: this runs for every letter of every canonical line.)
constexpr bool IsKeptLetter(char upper)
{
    constexpr std::uint32_t kKept = LetterMask("ABDGHIJKLMPRSTUVXY");
    return upper >= 'A' && upper <= 'Z' && ((kKept >> (upper - 'A')) & 1u) != 0;
}

constexpr bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

void CanonicalReader::Read(std::string_view text)
{
    texts_.fill(std::string_view());
    startPoint_ = false;

    // The bytes from `start` on belong to the letter in `current` (none when it is not read).
    std::size_t current = texts_.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool letter = IsAsciiLetter(byte);
        if (!letter && byte != '%')
            continue;
        if (current < texts_.size())
            Add(current, text.substr(start, i - start));
        start = i + 1;
        if (letter) {
            const char upper = static_cast<char>(byte & ~0x20);
            current = IsKeptLetter(upper) ? Slot(upper) : texts_.size();
        } else {
            startPoint_ = true;
        }
    }
    if (current < texts_.size())
        Add(current, text.substr(start));
}

bool CanonicalReader::IsOnePiece(std::string_view text)
{
    for (const char c : text) {
        if (c == '%' || IsAsciiLetter(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

void CanonicalReader::Add(std::size_t slot, std::string_view piece)
{
    if (piece.empty())
        return;
    std::string_view& text = texts_[slot];
    if (text.empty()) {
        text = piece;
        return;
    }
    std::string& joined = joined_[slot];
    if (text.data() != joined.data())
        joined.assign(text);
    joined.append(piece);
    text = joined;
}

double CanonicalReader::Real(char letter) const { return ParseReal(Text(letter)); }

std::int32_t CanonicalReader::Integer(char letter) const { return ParseInteger(Text(letter)); }

double ParseReal(std::string_view text)
{
    if (text.empty())
        return 0.0;
    return Atof(text);
}

std::int32_t ParseInteger(std::string_view text)
{
    if (text.empty())
        return 0;
    return Atol(text);
}

std::int32_t TruncToInt32(double value)
{
    constexpr double kBelowMin = -2147483649.0;
    constexpr double kAboveMax = 2147483648.0;
    if (!(value > kBelowMin && value < kAboveMax))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace vantor
