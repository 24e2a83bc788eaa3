// Number reading and printf formatting with the C library's exact behaviour, whatever the process
// locale says: a GUI toolkit sets the locale from the environment, and a comma-decimal locale
// would turn "12.5" into 12 and print "12,500" into a program file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// strtod in the C locale: leading blanks skipped, the longest valid prefix read. `end`, when
// given, receives the number of characters consumed (0 when there is no number).
double ParseDouble(std::string_view text, std::size_t* end = nullptr);

// strtol (base 10) in the C locale, saturating at the range of long as strtol does.
long ParseLong(std::string_view text, std::size_t* end = nullptr);

// atof: the longest valid prefix after leading blanks; 0 when there is none.
double Atof(std::string_view text);

// atoi and atol: strtol, then cut to 32 bits the way glibc's atoi does (and atol on a platform
// whose long has 32 bits).
std::int32_t Atoi(std::string_view text);
std::int32_t Atol(std::string_view text);

// The integer part of a value, truncated toward zero. Values beyond the int range (a
// hundred-digit number in a CAM file reads as infinity) saturate instead of being undefined;
// NaN gives 0.
int IntegerPart(double value);

// printf's "%lf" of a finite value of magnitude below kSmallLfLimit, worked out in integers (the
// general formatters take several times longer for the six decimals): the characters written to
// `out`, which has room for kSmallLfRoom, or 0 for any other value, which the caller formats itself.
inline constexpr double kSmallLfLimit = 9e12;
inline constexpr std::size_t kSmallLfRoom = 24;
std::size_t FormatSmallLf(double value, char* out);

// What atof reads back from printf's "%lf" of `value`: the value rounded to six decimals as
// printf rounds it, without the text in between for the values FormatSmallLf takes.
double LfReadBack(double value);

// printf into a string, in the C locale.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// printf appended to `out`, in the C locale.
[[gnu::format(printf, 2, 3)]] void AppendFormat(std::string& out, const char* format, ...);

} // namespace vantor
