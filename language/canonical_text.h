// Builds canonical lines: texts and numbers appended exactly as printf's "%lf" and "%d" print them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// printf is most of the expansion's time; std::to_chars gives the same digits (both round the
// exact binary value) several times faster. A line is put together on the stack and handed on as a
// view, so that writing a line allocates nothing (unless a huge "%lf" outgrows the buffer).
class CanonicalText {
public:
    CanonicalText& Add(std::string_view text)
    {
        Append(text);
        return *this;
    }
    CanonicalText& Lf(double value);            // "%lf": six decimals
    CanonicalText& Int(std::int32_t value);     // "%d"
    std::string Take();
    // The text so far, valid until the next change.
    std::string_view View() const { return spill_.empty() ? std::string_view(buffer_.data(), size_) : spill_; }

private:
    void Append(std::string_view text);

    std::array<char, 112> buffer_;
    std::size_t size_ = 0;
    std::string spill_;  // the whole text once it outgrew the buffer (a "%lf" of a huge value)
};

// A rapid move or a drilling line, the expansion's commonest lines, by value: a compile that
// follows the expansion reads these values back as it would read them from the printed line,
// without the printing and parsing in between.
struct CanonicalMove {
    enum class Kind { Rapid, DrillingLine };
    Kind kind = Kind::Rapid;
    double fromX = 0, fromY = 0;    // a drilling line's start
    double x = 0, y = 0;            // where the move ends
    std::optional<std::int32_t> h;  // a rapid move's H
    bool m80 = false;               // a rapid move's M80
    std::string_view count;         // a drilling line's L text as written; empty: the step form
    double step = 0;                // the step in force, for the step form
};

// The move's canonical line: "G00A<x>B<y>[H<h>][M80]" or "G01X<x>Y<y>A<x>B<y>" with "L<count>"
// or "S<step> ".
CanonicalText PrintMove(const CanonicalMove& move);

} // namespace vantor
