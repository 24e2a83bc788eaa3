// Builds canonical lines: texts and numbers appended exactly as printf's "%lf" and "%d" print them.
#include "language/canonical_text.h"

#include "platform/c_numbers.h"

#include <charconv>
#include <cmath>

namespace vantor {

CanonicalText& CanonicalText::Lf(double value)
{
    // The widest "%lf", of the largest double, takes 316 characters.
    char buffer[400];
    if (!std::isfinite(value)) {
        // printf's own spellings of infinities and NaNs ("inf", "-nan").
        AppendFormat(text_, "%lf", value);
        return *this;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    text_.append(buffer, result.ptr);
    return *this;
}

CanonicalText& CanonicalText::Int(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
    return *this;
}

} // namespace vantor
