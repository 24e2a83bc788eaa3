// Builds canonical lines: texts and numbers appended exactly as printf's "%lf" and "%d" print them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// printf is most of the expansion's time; std::to_chars gives the same digits (both round the
// exact binary value) several times faster.
class CanonicalText {
public:
    CanonicalText& Add(std::string_view text)
    {
        text_.append(text);
        return *this;
    }
    CanonicalText& Lf(double value);            // "%lf": six decimals
    CanonicalText& Int(std::int32_t value);     // "%d"
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

} // namespace vantor
