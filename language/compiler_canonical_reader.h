// Reads a canonical line into the texts of its letters, and the C library's number conversions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// The letter texts of one canonical line, as views into the line (a letter given twice has its
// texts joined in a buffer of its own), so that reading a line neither copies nor allocates.
// The texts stay valid until the next Read, as long as the line read does.
class CanonicalReader {
public:
    // Reads `text`: a letter (below 0x80) becomes the current letter, '%' marks the start-point
    // statement, every other byte joins the current letter's text when that letter is one the
    // compiler reads (a repeated letter collects both texts), otherwise it is dropped.
    void Read(std::string_view text);

    // True when Read takes `text` whole into the letter before it: it holds no letter and no '%'.
    static bool IsOnePiece(std::string_view text);

    bool StartPoint() const { return startPoint_; }
    std::string_view Text(char letter) const { return texts_[Slot(letter)]; }
    bool Has(char letter) const { return !Text(letter).empty(); }

    double Real(char letter) const;          // atof of the letter's text, 0 when absent
    std::int32_t Integer(char letter) const; // atol of the letter's text, 0 when absent

private:
    static std::size_t Slot(char letter) { return static_cast<std::size_t>(letter - 'A'); }
    void Add(std::size_t slot, std::string_view piece);

    std::array<std::string_view, 26> texts_;
    std::array<std::string, 26> joined_;
    bool startPoint_ = false;
};

// atof: strtod on the longest valid prefix, 0 when there is none.
double ParseReal(std::string_view text);
// atol as a 32-bit platform has it: strtol, then cut to 32 bits.
std::int32_t ParseInteger(std::string_view text);

// Double to int32 as the machine's compiler converted: truncation toward zero, and the
// "integer indefinite" value INT32_MIN for NaN and anything out of range (never undefined).
std::int32_t TruncToInt32(double value);

} // namespace vantor
