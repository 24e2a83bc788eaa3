// Builds canonical lines: texts and numbers appended exactly as printf's "%lf" and "%d" print them.
#include "language/canonical_text.h"

#include "platform/c_numbers.h"

#include <charconv>
#include <cmath>

namespace vantor {

// Builds a line in a fixed stack buffer, moving the text to a heap string only when a piece no
// longer fits. The number writers format into local scratch space and go through Append, which
// alone picks the destination. PrintMove chains these calls to turn a move's values into its
// canonical line.
CanonicalText& CanonicalText::Lf(double value)
{
    // The widest "%lf", of the largest double, takes 316 characters.
    char buffer[400];
    if (!std::isfinite(value)) {
        // printf's own spellings of infinities and NaNs ("inf", "-nan").
        std::string special;
        AppendFormat(special, "%lf", value);
        Append(special);
        return *this;
    }
    // A size of 0 means the quick formatter did not take the value, and to_chars then prints it
    // with six fixed decimals.
    if (const std::size_t size = FormatSmallLf(value, buffer); size > 0) {
        Append(std::string_view(buffer, size));
        return *this;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    Append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    return *this;
}

CanonicalText& CanonicalText::Int(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    return *this;
}

std::string CanonicalText::Take()
{
    if (!spill_.empty())
        return std::move(spill_);
    return std::string(buffer_.data(), size_);
}

void CanonicalText::Append(std::string_view text)
{
    if (spill_.empty() && size_ + text.size() <= buffer_.size()) {
        text.copy(buffer_.data() + size_, text.size());
        size_ += text.size();
        return;
    }
    // The first piece that does not fit carries the earlier text along: with 110 characters held,
    // 9 more make 119, past 112, so the 110 are copied before the 9 are appended. From then on
    // even short pieces go to the spill, which keeps the text in one place.
    if (spill_.empty())
        spill_.assign(buffer_.data(), size_);
    spill_.append(text);
}

CanonicalText PrintMove(const CanonicalMove& move)
{
    CanonicalText t;
    if (move.kind == CanonicalMove::Kind::Rapid) {
        t.Add("G00A").Lf(move.x).Add("B").Lf(move.y);
        if (move.h)
            t.Add("H").Int(*move.h);
        if (move.m80)
            t.Add("M80");
        return t;
    }
    t.Add("G01X").Lf(move.fromX).Add("Y").Lf(move.fromY).Add("A").Lf(move.x).Add("B").Lf(move.y);
    if (!move.count.empty())
        return t.Add("L").Add(move.count);
    return t.Add("S").Lf(move.step).Add(" ");
}

} // namespace vantor
