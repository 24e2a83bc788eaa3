// The decimal conversions and printf formats with which program text is read and written.
#include "language/number_text.h"

#include "platform/c_numbers.h"

namespace vantor {

double TextToDouble(std::string_view text) { return Atof(text); }

std::int32_t TextToInt(std::string_view text) { return Atoi(text); }

void AppendLf(std::string& out, double value) { AppendFormat(out, "%lf", value); }
void AppendG(std::string& out, double value) { AppendFormat(out, "%g", value); }
void AppendFixed16(std::string& out, double value) { AppendFormat(out, "%.16f", value); }
void AppendWhole(std::string& out, double value) { AppendFormat(out, "%.0f", value); }
void AppendInt(std::string& out, std::int32_t value) { AppendFormat(out, "%d", value); }

} // namespace vantor
