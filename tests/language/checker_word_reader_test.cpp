// Reading a line into words: which characters make up a value text and which are skipped.
#include "language/checker_word_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

// Feeds lines to the word reader and checks, for one letter per row, the value text kept for it,
// along with the counts of letters and percent signs. Separate tests cover absent letters, values
// too long for the inline buffer, and reuse of one reader.
struct WordsCase {
    const char* name;
    std::string line;
    char letter;
    const char* text;
    int letters;
    int percents;
};

class ReadWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ReadWords, KeepsValueTextAsWritten)
{
    const WordsCase& c = GetParam();
    LineWords words;
    ASSERT_EQ(words.Read(c.line).error, WordError::None);
    EXPECT_TRUE(words.Has(c.letter));
    EXPECT_EQ(words.Text(c.letter), c.text);
    EXPECT_EQ(words.LetterCount(), c.letters);
    EXPECT_EQ(words.PercentCount(), c.percents);
}

// The literal "X1\xb0\xa1" "2" is split because a hex escape takes every hex digit that follows;
// joined, the 2 would become part of the escape. A percent sign inside a value is counted but
// doesn't end it: "%X1%0 Y2" gives X the text 10 and a count of 2.
const WordsCase kWordsCases[] = {
    {"BlanksInsideValue", "X 1 0", 'X', "10", 1, 0},
    {"BracketsSkipped", "X(10)", 'X', "10", 1, 0},
    {"ChineseInsideValue", "X1\xb0\xa1" "2", 'X', "12", 1, 0},
    {"StarAndMinusKept", "y-1*5-", 'Y', "-1*5-", 1, 0},
    {"LowerCaseLetter", "g01 x10.5", 'X', "10.5", 2, 0},
    {"FReadsAsH", "G04 F2", 'H', "2", 2, 0},
    {"PercentBelongsToNoWord", "%X1%0 Y2", 'X', "10", 2, 2},
    {"TabsAndCommasSkipped", "G01\tX5,\tY6", 'Y', "6", 3, 0},
};

INSTANTIATE_TEST_SUITE_P(WordReader, ReadWords, testing::ValuesIn(kWordsCases),
                         [](const testing::TestParamInfo<WordsCase>& info) { return info.param.name; });

TEST(ReadWords, AbsentLetterHasEmptyText)
{
    LineWords words;
    ASSERT_EQ(words.Read("G01 X5").error, WordError::None);
    EXPECT_FALSE(words.Has('Y'));
    EXPECT_EQ(words.Text('Y'), "");
    // C is a letter the checker refuses as unknown; asking for it must simply answer false.
    EXPECT_FALSE(words.Has('C'));
}

TEST(ReadWords, LongLineKeepsItsValues)
{
    // Past the inline buffer the values live on the heap; they must read the same.
    const std::string line = "G01 X" + std::string(600, '1') + " Y" + std::string(300, ' ') + "2";
    LineWords words;
    ASSERT_EQ(words.Read(line).error, WordError::None);
    EXPECT_EQ(words.Text('X'), std::string(600, '1'));
    EXPECT_EQ(words.Text('Y'), "2");
}

TEST(ReadWords, ReusedReaderForgetsThePreviousLine)
{
    // Both reads use one object on purpose. Without a reset, Y and the percent sign would survive
    // and the letter count would be 5 instead of 2.
    LineWords words;
    ASSERT_EQ(words.Read("G01 X5 Y6 %").error, WordError::None);
    ASSERT_EQ(words.Read("G00 X7").error, WordError::None);
    EXPECT_FALSE(words.Has('Y'));
    EXPECT_EQ(words.Text('X'), "7");
    EXPECT_EQ(words.LetterCount(), 2);
    EXPECT_EQ(words.PercentCount(), 0);
}

} // namespace
} // namespace vantor
