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
    for (std::string& letterText : texts_)
        letterText.clear();
    startPoint_ = false;

    std::string* current = nullptr;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (IsAsciiLetter(byte)) {
            const char upper = static_cast<char>(byte & ~0x20);
            current = IsKeptLetter(upper) ? &texts_[Slot(upper)] : nullptr;
            continue;
        }
        if (ch == '%') {
            startPoint_ = true;
            continue;
        }
        if (current != nullptr)
            current->push_back(ch);
    }
}

double CanonicalReader::Real(char letter) const { return ParseReal(Text(letter)); }

std::int32_t CanonicalReader::Integer(char letter) const { return ParseInteger(Text(letter)); }

double ParseReal(const std::string& text)
{
    if (text.empty())
        return 0.0;
    return Atof(text);
}

std::int32_t ParseInteger(const std::string& text)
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
