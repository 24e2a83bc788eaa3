// The decimal conversions and printf formats with which program text is read and written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// Value texts are read like the C library's atof: the longest prefix that strtod accepts,
// 0 when there is none ("-", "*5", ".").
double TextToDouble(std::string_view text);

// Like the C library's atoi: strtol on the longest valid prefix, cut to 32 bits.
std::int32_t TextToInt(std::string_view text);

// Appenders for the printf formats of checked lines, each exactly as printf prints it.
void AppendLf(std::string& out, double value);       // "%lf": six decimals
void AppendG(std::string& out, double value);        // "%g"
void AppendFixed16(std::string& out, double value);  // "%.16f"
void AppendWhole(std::string& out, double value);    // "%.0f" (also "%.lf")
void AppendInt(std::string& out, std::int32_t value);  // "%d"


} // namespace vantor
