// Reads one program line into its words: one value text per address letter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace vantor {

// What reading a line's words found wrong; None when the words are sound.
enum class WordError {
    None,
    MissingValue,   // a letter without a value character (#1)
    UnknownLetter,  // a value for a letter the language lacks, or before any letter (#2)
    RepeatedLetter, // a letter given twice; F and H count as one letter (#3)
};

struct WordReadResult {
    WordError error = WordError::None;
    char culprit = '\0';  // the letter as written (or the stray value character) the error names
};

// The words of one line. Value texts are kept as written, minus the characters the reader skips:
// 'X 1 0' gives X the text "10". Holds no allocation for lines of ordinary length.
class LineWords {
public:
    LineWords() = default;
    LineWords(const LineWords&) = delete;
    LineWords& operator=(const LineWords&) = delete;

    // Reads `line`; on error the words read so far are not to be used.
    WordReadResult Read(std::string_view line);

    bool Has(char letter) const { return ((present_ >> SlotIndex(letter)) & 1u) != 0; }
    std::string_view Text(char letter) const
    {
        if (!Has(letter))
            return {values_, 0};
        const Slot& slot = slots_[static_cast<std::size_t>(SlotIndex(letter))];
        return {values_ + slot.begin, slot.end - slot.begin};
    }

    int LetterCount() const { return letterCount_; }
    // The line's '%' characters in order; '%' belongs to no word.
    int PercentCount() const { return percentCount_; }

private:
    // Valid only while the slot's bit in present_ is set: a read clears the bits, not the slots.
    struct Slot {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    static constexpr int kSlotCount = 24;
    // The slot that always stays empty; letters the language lacks read as absent through it.
    static constexpr int kEmptySlot = 23;
    // Slot of each letter A..Z; C, E, W and Z have none, F writes into H's slot.
    static constexpr std::array<int, 26> kLetterSlots = {
        0,  1,  kEmptySlot, 2,  kEmptySlot, 4,  3,  4,  5,  6,  7,  8,          9,
        10, 11, 12,         13, 14,         15, 16, 17, 18, kEmptySlot, 19, 20, kEmptySlot,
    };
    static constexpr std::size_t kInlineValueBytes = 512;

    // Statements ask by upper-case letter; letters without a slot read as the always-empty one.
    static int SlotIndex(char letter)
    {
        return (letter >= 'A' && letter <= 'Z') ? kLetterSlots[static_cast<std::size_t>(letter - 'A')] : kEmptySlot;
    }
    // `presentCount`: the slots given a value; fewer than the letters read means a letter repeated.
    WordReadResult Finish(bool pending, char lastWritten, int presentCount) const;

    std::array<Slot, kSlotCount> slots_{};
    std::uint32_t present_ = 0;  // bit k: slot k holds a value
    int letterCount_ = 0;
    int percentCount_ = 0;
    char* values_ = nullptr;
    // Left uninitialised: only the bytes a slot points at are ever read, after being written.
    char inlineValues_[kInlineValueBytes];
    std::unique_ptr<char[]> longValues_;
};

} // namespace vantor
