// The C library's number conversions and printf formatting, as the converters' texts need them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// atof: strtod on the longest valid prefix after leading blanks; 0 when there is none.
double Atof(std::string_view text);

// atoi: strtol, then cut to 32 bits the way glibc's atoi does.
std::int32_t Atoi(std::string_view text);

// The integer part of a value, truncated toward zero. Values beyond the int range (a
// hundred-digit number in a CAM file reads as infinity) saturate instead of being undefined.
int IntegerPart(double value);

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

} // namespace vantor
