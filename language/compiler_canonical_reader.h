// Reads a canonical line into the texts of its letters, and the C library's number conversions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// The letter texts of one canonical line. Reused from line to line so that reading a line does
// not allocate once the texts have grown to their usual size.
class CanonicalReader {
public:
    // Reads `text`: a letter (below 0x80) becomes the current letter, '%' marks the start-point
    // statement, every other byte joins the current letter's text when that letter is one the
    // compiler reads (a repeated letter collects both texts), otherwise it is dropped.
    void Read(std::string_view text);

    bool StartPoint() const { return startPoint_; }
    const std::string& Text(char letter) const { return texts_[Slot(letter)]; }
    bool Has(char letter) const { return !Text(letter).empty(); }

    double Real(char letter) const;          // atof of the letter's text, 0 when absent
    std::int32_t Integer(char letter) const; // atol of the letter's text, 0 when absent

private:
    static std::size_t Slot(char letter) { return static_cast<std::size_t>(letter - 'A'); }

    std::array<std::string, 26> texts_;
    bool startPoint_ = false;
};

// atof: strtod on the longest valid prefix, 0 when there is none.
double ParseReal(const std::string& text);
// atol as a 32-bit platform has it: strtol, then cut to 32 bits.
std::int32_t ParseInteger(const std::string& text);

// Double to int32 as the machine's compiler converted: truncation toward zero, and the
// "integer indefinite" value INT32_MIN for NaN and anything out of range (never undefined).
std::int32_t TruncToInt32(double value);

} // namespace vantor
