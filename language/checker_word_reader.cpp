// Reads one program line into its words: one value text per address letter.
#include "language/checker_word_reader.h"

namespace vantor {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// '+' is not in the set, so Read skips it and 'X+5' gives X the text "5".
bool IsValueChar(unsigned char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '*'; }
char Upper(unsigned char c) { return static_cast<char>(c >= 'a' ? c - ('a' - 'A') : c); }

} // namespace

// Copies all value characters into one buffer, where each slot marks its letter's range: 'G01 X10'
// fills it with "0110", G at 0 to 2 and X at 2 to 4. Texts handed out earlier must not be used
// after another read.
WordReadResult LineWords::Read(std::string_view line)
{
    present_ = 0;
    letterCount_ = 0;
    percentCount_ = 0;
    // A line never has more value characters than bytes, so a buffer of the line's size lets the
    // loop write without a bounds check.
    if (line.size() <= kInlineValueBytes) {
        values_ = inlineValues_;
    } else {
        longValues_ = std::make_unique<char[]>(line.size());
        values_ = longValues_.get();
    }

    std::uint32_t used = 0;
    int presentCount = 0;
    int current = kEmptySlot;
    char lastWritten = '\0';
    bool pending = false;
    for (const char byte : line) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsAsciiLetter(c)) {
            // In 'XY5' the Y arrives while X still waits for a value, so X is named.
            if (pending) {
                return {WordError::MissingValue, lastWritten};
            }
            current = kLetterSlots[static_cast<std::size_t>(Upper(c) - 'A')];
            lastWritten = byte;
            ++letterCount_;
            pending = true;
        } else if (c == '%') {
            ++percentCount_;
        } else if (IsValueChar(c)) {
            if (current == kEmptySlot) {
                // Before any letter there is no letter to name, so the stray character is named.
                return {WordError::UnknownLetter, letterCount_ == 0 ? byte : lastWritten};
            }
            Slot& slot = slots_[static_cast<std::size_t>(current)];
            const std::uint32_t bit = 1u << current;
            // The start is set only once, so in 'X1Y2X3' the slot of X would span "123"; Finish
            // rejects such a line.
            if ((present_ & bit) == 0) {
                slot.begin = used;
                present_ |= bit;
                ++presentCount;
            }
            values_[used++] = byte;
            slot.end = used;
            pending = false;
        }
        // Anything else (blanks, bytes of 0x80 and above, brackets, tabs) is skipped.
    }
    return Finish(pending, lastWritten, presentCount);
}

WordReadResult LineWords::Finish(bool pending, char lastWritten, int presentCount) const
{
    if (pending) {
        return {WordError::MissingValue, lastWritten};
    }
    // Each letter has a value by now, so only a shared slot makes the counts differ: 'X1Y2X3' has
    // 3 letters but 2 slots.
    if (presentCount != letterCount_) {
        return {WordError::RepeatedLetter, '\0'};
    }
    return {};
}

} // namespace vantor
