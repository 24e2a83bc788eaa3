// Number reading and formatting with the C library's exact behaviour.
#include "convert/c_numbers.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vantor {

// Reads numbers from text and formats values into strings through the C library. Both readers copy
// the view first, because strtod and strtol need a terminating zero that a string_view may not
// have.
double Atof(std::string_view text)
{
    const std::string terminated(text);
    return std::strtod(terminated.c_str(), nullptr);
}

std::int32_t Atoi(std::string_view text)
{
    const std::string terminated(text);
    // Where long has 64 bits, "4294967297" (2^32 + 1) comes out as 1.
    return static_cast<std::int32_t>(std::strtol(terminated.c_str(), nullptr, 10));
}

int IntegerPart(double value)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(truncated);
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it gets a copy and the writing pass keeps
    // the original.
    va_list measure;
    va_copy(measure, args);
    const int size = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) {
        // The extra byte is the terminating zero, which lands on the string's own.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

} // namespace vantor
