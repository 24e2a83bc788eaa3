// The decimal conversions and printf formats with which program text is read and written.
#include "language/number_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantor {
namespace {

// strtod and strtol need a terminated text; value texts are short, so a stack copy does.
template <typename Convert>
auto WithTerminated(std::string_view text, Convert convert)
{
    char buffer[128];
    if (text.size() < sizeof buffer) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return convert(static_cast<const char*>(buffer));
    }
    const std::string copy(text);
    return convert(copy.c_str());
}

// Every format here prints one number; the widest, "%.16f" of the largest double, needs 327 bytes.
template <typename Value>
void AppendFormatted(std::string& out, const char* format, Value value)
{
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length > 0) {
        out.append(buffer, static_cast<std::size_t>(length));
    }
}

locale_t CNumericLocale()
{
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

double TextToDouble(std::string_view text)
{
    return WithTerminated(text, [](const char* terminated) { return std::strtod(terminated, nullptr); });
}

std::int32_t TextToInt(std::string_view text)
{
    return WithTerminated(text, [](const char* terminated) {
        return static_cast<std::int32_t>(std::strtol(terminated, nullptr, 10));
    });
}

void AppendLf(std::string& out, double value) { AppendFormatted(out, "%lf", value); }
void AppendG(std::string& out, double value) { AppendFormatted(out, "%g", value); }
void AppendFixed16(std::string& out, double value) { AppendFormatted(out, "%.16f", value); }
void AppendWhole(std::string& out, double value) { AppendFormatted(out, "%.0f", value); }
void AppendInt(std::string& out, std::int32_t value) { AppendFormatted(out, "%d", value); }

CNumericScope::CNumericScope() : previous_(uselocale(static_cast<locale_t>(nullptr)))
{
    const locale_t numeric = CNumericLocale();
    if (numeric != static_cast<locale_t>(nullptr)) {
        uselocale(numeric);
    }
}

CNumericScope::~CNumericScope() { uselocale(previous_); }

} // namespace vantor
