// Builds canonical lines: texts and numbers appended exactly as printf's "%lf" and "%d" print them.
#include "language/canonical_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vantor {

CanonicalText& CanonicalText::Lf(double value)
{
    // The widest "%lf", of the largest double, takes 316 characters.
    char buffer[400];
    if (!std::isfinite(value)) {
        // printf's own spellings of infinities and NaNs ("inf", "-nan").
        const int length = std::snprintf(buffer, sizeof buffer, "%lf", value);
        text_.append(buffer, static_cast<std::size_t>(length));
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
