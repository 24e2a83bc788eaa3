// A small printf/scanf for the record formats of the data files.
#include "config/record_format.h"

#include "platform/c_numbers.h"

#include <charconv>
#include <limits>

namespace vantor {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void SkipSpace(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
}

void AppendInt(std::string& out, std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendReal(std::string& out, double value)
{
    // Large enough for the 309 integer digits of DBL_MAX plus sign, point and decimals.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

int Lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool IsHexDigit(int c)
{
    return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f');
}

// What one conversion takes from the text: how many characters scanf consumes, and whether they
// make a number. A failed conversion still consumes what it read, as a stream cannot give back
// more than one character.
struct Taken {
    std::size_t length = 0;
    bool number = false;
};

// "%d" at `at` (white space skipped): an optional sign and the digits after it. A lone sign is
// consumed and fails.
Taken TakeInteger(std::string_view text, std::size_t at)
{
    std::size_t i = at;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return {i - at, i > digits};
}

// Compares `word` case-insensitively from text[i], consuming each character read; the first one
// that differs is consumed too, as scanf reads it before it fails. The end of the text fails
// without consuming.
bool TakeWord(std::string_view text, std::size_t& i, std::string_view word)
{
    for (char expected : word) {
        if (i >= text.size())
            return false;
        if (Lower(static_cast<unsigned char>(text[i++])) != expected)
            return false;
    }
    return true;
}

// "%lf" at `at` (white space skipped), as glibc's scanf reads it: on while the characters can
// still become a number, so a dangling exponent ("1e," or "2.5E+x") is taken with the number and
// strtod then reads what is valid of it; "nan", "inf" and "infinity" are words that must be
// complete; "0x" starts a hexadecimal number that needs a digit.
Taken TakeReal(std::string_view text, std::size_t at)
{
    const auto peek = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : -1; };
    std::size_t i = at;
    const bool sign = peek(i) == '+' || peek(i) == '-';
    if (sign && ++i >= text.size())
        return {i - at, false};
    if (Lower(peek(i)) == 'n') {
        const bool word = TakeWord(text, i, "nan");
        return {i - at, word};
    }
    if (Lower(peek(i)) == 'i') {
        bool word = TakeWord(text, i, "inf");
        if (word && Lower(peek(i)) == 'i')
            word = TakeWord(text, i, "inity");
        return {i - at, word};
    }
    bool hex = false;
    bool digit = false;
    if (peek(i) == '0') {
        ++i;
        hex = Lower(peek(i)) == 'x';
        i += hex ? 1 : 0;
        digit = !hex;
    }
    const int exponent = hex ? 'p' : 'e';
    bool dot = false;
    bool seenExponent = false;
    for (;; ++i) {
        const int c = peek(i);
        if (c >= '0' && c <= '9')
            digit = true;
        else if (hex && !seenExponent && IsHexDigit(c))
            digit = true;
        else if (seenExponent && Lower(peek(i - 1)) == exponent && (c == '+' || c == '-'))
            continue;
        else if (digit && !seenExponent && Lower(c) == exponent)
            seenExponent = dot = true;
        else if (!dot && c == '.')
            dot = true;
        else
            break;
    }
    const std::size_t length = i - at;
    const std::size_t signLength = sign ? 1 : 0;
    const bool nothing = length == signLength || (hex && length == signLength + 2);
    return {length, !nothing};
}

bool ScanInt(std::string_view text, std::size_t& pos, std::int32_t& value)
{
    SkipSpace(text, pos);
    const Taken taken = TakeInteger(text, pos);
    const std::size_t start = pos;
    pos += taken.length;
    if (!taken.number)
        return false;
    std::size_t at = start;
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-')
        ++at;
    // Accumulate the magnitude in unsigned 64 bits, saturating like strtol does.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; at < pos; ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        if (magnitude > (kLimit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    std::int64_t wide = 0;
    if (negative)
        wide = overflow || magnitude >= kLimit ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(magnitude);
    else
        wide = overflow || magnitude >= kLimit ? std::numeric_limits<std::int64_t>::max()
                                               : static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
    return true;
}

// The characters taken are converted by strtod (in the C locale), which reads the valid part of
// them; a conversion that reads nothing fails.
bool ScanReal(std::string_view text, std::size_t& pos, double& value)
{
    SkipSpace(text, pos);
    const Taken taken = TakeReal(text, pos);
    const std::string_view number = text.substr(pos, taken.length);
    pos += taken.length;
    if (!taken.number)
        return false;
    std::size_t used = 0;
    const double parsed = ParseDouble(number, &used);
    if (used == 0)
        return false;
    value = parsed;
    return true;
}

} // namespace

void FormatRecord(std::string& out, std::string_view format, std::span<const FieldRef> fields)
{
    std::size_t field = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.substr(i, 3) == "%lf" || format.substr(i, 2) == "%d") {
            const FieldRef& ref = fields[field++];
            if (const auto* integer = std::get_if<std::int32_t*>(&ref))
                AppendInt(out, **integer);
            else
                AppendReal(out, *std::get<double*>(ref));
            i += format[i + 1] == 'l' ? 2 : 1;
            continue;
        }
        if (format[i] == '\n')
            out += "\r\n";
        else
            out += format[i];
    }
}

bool ScanRecord(std::string_view text, std::size_t& pos, std::string_view format,
                std::span<const FieldRef> fields)
{
    std::size_t field = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.substr(i, 3) == "%lf" || format.substr(i, 2) == "%d") {
            const FieldRef& ref = fields[field++];
            const bool read = std::holds_alternative<std::int32_t*>(ref)
                                  ? ScanInt(text, pos, *std::get<std::int32_t*>(ref))
                                  : ScanReal(text, pos, *std::get<double*>(ref));
            if (!read)
                return false;
            i += format[i + 1] == 'l' ? 2 : 1;
            continue;
        }
        if (IsSpace(format[i])) {
            SkipSpace(text, pos);
            continue;
        }
        if (pos >= text.size() || text[pos] != format[i])
            return false;
        ++pos;
    }
    return true;
}

std::string IntRowFormat(int count)
{
    std::string format = "\n";
    for (int i = 0; i < count; ++i)
        format += ",%d";
    format += ',';
    return format;
}

} // namespace vantor
