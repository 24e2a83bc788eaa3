// A small printf/scanf for the record formats of the data files.
#include "config/record_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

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

// Skips white space and an optional sign; true when the sign was a minus.
bool ReadSign(std::string_view text, std::size_t& pos, std::size_t& at)
{
    SkipSpace(text, pos);
    at = pos;
    if (at >= text.size() || (text[at] != '+' && text[at] != '-'))
        return false;
    return text[at++] == '-';
}

bool ScanInt(std::string_view text, std::size_t& pos, std::int32_t& value)
{
    std::size_t at = 0;
    const bool negative = ReadSign(text, pos, at);
    if (at >= text.size() || !IsDigit(text[at]))
        return false;
    // Accumulate the magnitude in unsigned 64 bits, saturating like strtol does.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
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
    pos = at;
    return true;
}

// What strtod gives for a number whose magnitude does not fit a double.
double OutOfRangeMagnitude(std::string_view number)
{
    const std::size_t exponent = number.find_first_of("eE");
    const bool tiny = exponent != std::string_view::npos && exponent + 1 < number.size() &&
                      number[exponent + 1] == '-';
    return tiny ? 0.0 : HUGE_VAL;
}

bool ScanReal(std::string_view text, std::size_t& pos, double& value)
{
    std::size_t at = 0;
    const bool negative = ReadSign(text, pos, at);
    if (at >= text.size() || text[at] == '+' || text[at] == '-')
        return false;
    double magnitude = 0;
    const char* begin = text.data() + at;
    const auto result = std::from_chars(begin, text.data() + text.size(), magnitude);
    if (result.ec == std::errc::invalid_argument)
        return false;
    if (result.ec == std::errc::result_out_of_range)
        magnitude = OutOfRangeMagnitude(std::string_view(begin, result.ptr - begin));
    value = negative ? -magnitude : magnitude;
    pos = static_cast<std::size_t>(result.ptr - text.data());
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
