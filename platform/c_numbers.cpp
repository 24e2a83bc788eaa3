// Number reading and printf formatting with the C library's exact behaviour, independent of the
// process locale.
#include "platform/c_numbers.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <system_error>

namespace vantor {
namespace {

// The C locale, made once and never freed: every thread may use it at the same time, and it
// never changes.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Makes this thread format in the C locale while it lives; uselocale is per thread and cheap.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

// strtod and strtol need a terminated text; number texts are short, so a stack copy does.
template <typename Convert>
auto WithTerminated(std::string_view text, std::size_t* end, Convert convert)
{
    char buffer[128];
    const char* begin = buffer;
    std::string copy;
    if (text.size() < sizeof buffer) {
        // copy, not memcpy: a view with no storage (a reader past the end of its text) has a
        // null data pointer, which memcpy may not be given even for zero bytes.
        text.copy(buffer, text.size());
        buffer[text.size()] = '\0';
    } else {
        copy.assign(text);
        begin = copy.c_str();
    }
    char* stop = nullptr;
    const auto value = convert(begin, &stop);
    if (end != nullptr)
        *end = static_cast<std::size_t>(stop - begin);
    return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when the whole text is a sign, digits and at most one point, with a digit somewhere: the
// form of nearly every program number, which strtod reads to its end.
bool IsPlainDecimal(std::string_view text)
{
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Clinger's fast path for a plain decimal of at most 15 significant digits and 22 decimals: its
// digits make an integer below 2^53 and its decimals a power of ten, both exact doubles, so that
// their quotient is the correctly rounded value, as strtod gives it. False beyond that, and for
// any text that is no plain decimal. (A bool and an out value rather than an optional: this runs
// for every number of a program, and an optional double goes through memory on each return.)
bool ShortDecimal(std::string_view text, double& out)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t digits = 0;
    int significant = 0;
    int decimals = 0;
    bool point = false;
    bool digit = false;
    for (std::size_t i = (negative || (!text.empty() && text[0] == '+')) ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c) || (digits != 0 && ++significant > 15))
            return false;
        digit = true;
        decimals += point ? 1 : 0;
        if (digits == 0 && c != '0')
            significant = 1;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (!digit || decimals > 22)
        return false;
    const double value = static_cast<double>(digits) / kPowers[decimals];
    out = negative ? -value : value;
    return true;
}

// A plain decimal too long for ShortDecimal, read by from_chars, which rounds correctly as strtod
// does but is several times faster; nullopt for every other text (blanks, exponents, hexadecimal,
// infinities) and for a value out of range, which strtod itself then reads with its own results.
std::optional<double> ParsePlainDecimal(std::string_view text)
{
    if (!IsPlainDecimal(text))
        return std::nullopt;
    // from_chars takes no '+'; strtod reads "+5" as 5.
    const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || stop != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// A sign and at most 18 digits, the whole text: the form of nearly every whole number in a
// program, read without strtol's copy and locale; false for any other text.
bool ShortInteger(std::string_view text, long& out)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t first = (negative || (!text.empty() && text[0] == '+')) ? 1 : 0;
    if (text.size() == first || text.size() - first > 18)
        return false;
    long value = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    out = negative ? -value : value;
    return true;
}

void AppendV(std::string& out, const char* format, va_list args)
{
    const CLocaleScope c;
    char buffer[512];
    va_list measure;
    va_copy(measure, args);
    const int size = std::vsnprintf(buffer, sizeof buffer, format, measure);
    va_end(measure);
    if (size <= 0)
        return;
    if (static_cast<std::size_t>(size) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(size));
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size));
    std::vsnprintf(out.data() + start, static_cast<std::size_t>(size) + 1, format, args);
}

// The millionths of a finite value below kSmallLfLimit, rounded to nearest with ties to even as
// printf rounds the exact binary value.
std::uint64_t SmallLfMillionths(double value)
{
    // value = mantissa * 2^-shift exactly; a value this small has a negative exponent.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000u;
    if (shift >= 128)
        return 0;
    std::uint64_t millionths = static_cast<std::uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (millionths & 1) != 0))
        ++millionths;
    return millionths;
}

} // namespace

double ParseDouble(std::string_view text, std::size_t* end)
{
    double value = 0;
    if (ShortDecimal(text, value)) {
        if (end != nullptr)
            *end = text.size();
        return value;
    }
    if (const std::optional<double> plain = ParsePlainDecimal(text)) {
        if (end != nullptr)
            *end = text.size();
        return *plain;
    }
    return WithTerminated(text, end, [](const char* s, char** stop) { return strtod_l(s, stop, CLocale()); });
}

long ParseLong(std::string_view text, std::size_t* end)
{
    long value = 0;
    if (ShortInteger(text, value)) {
        if (end != nullptr)
            *end = text.size();
        return value;
    }
    return WithTerminated(text, end, [](const char* s, char** stop) { return strtol_l(s, stop, 10, CLocale()); });
}

double Atof(std::string_view text) { return ParseDouble(text); }

std::size_t FormatSmallLf(double value, char* out)
{
    if (!(std::fabs(value) < kSmallLfLimit))
        return 0;
    const std::uint64_t millionths = SmallLfMillionths(value);
    char* p = out;
    if (std::signbit(value))
        *p++ = '-';
    p = std::to_chars(p, out + kSmallLfRoom, millionths / 1000000).ptr;
    *p++ = '.';
    std::uint64_t decimals = millionths % 1000000;
    for (int i = 6; i-- > 0; decimals /= 10)
        p[i] = static_cast<char>('0' + decimals % 10);
    return static_cast<std::size_t>(p + 6 - out);
}

double LfReadBack(double value)
{
    // Most values are nowhere near a tie of the sixth decimal: below 2^50 the product with 10^6 is
    // off the exact one by at most an eighth, so a product within a quarter of an integer rounds
    // to that integer whichever way the exact value lies, and the 128-bit work is not needed.
    const double scaled = value * 1e6;
    if (std::fabs(scaled) < 0x1p50) {
        const auto nearest = static_cast<std::int64_t>(scaled + (scaled >= 0 ? 0.5 : -0.5));
        if (std::fabs(scaled - static_cast<double>(nearest)) < 0.25) {
            const double magnitude = static_cast<double>(nearest < 0 ? -nearest : nearest) / 1e6;
            return std::copysign(magnitude, value);
        }
    }
    // Below this the millionths stay under 2^53: they and 10^6 are exact doubles, so their quotient
    // is the correctly rounded value of the six-decimal text, which is what strtod returns for it.
    constexpr double kExactLimit = 9e9;
    if (std::fabs(value) < kExactLimit) {
        const double read = static_cast<double>(SmallLfMillionths(value)) / 1e6;
        return std::signbit(value) ? -read : read;
    }
    std::string text;
    AppendFormat(text, "%lf", value);
    return ParseDouble(text);
}

std::int32_t Atoi(std::string_view text) { return static_cast<std::int32_t>(ParseLong(text)); }

std::int32_t Atol(std::string_view text) { return Atoi(text); }

int IntegerPart(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

std::string Format(const char* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    AppendV(text, format, args);
    va_end(args);
    return text;
}

void AppendFormat(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendV(out, format, args);
    va_end(args);
}

} // namespace vantor
