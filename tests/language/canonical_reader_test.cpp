// The compiler's reading of a canonical line into the texts of its letters.
#include "language/compiler_canonical_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

TEST(CanonicalReader, CollectsEachReadLetterTextAndDropsTheRest)
{
    const struct {
        std::string line;
        char letter;
        double real;     // Real(letter)
        bool present;    // Has(letter)
        bool startPoint;
    } cases[] = {
        {"G01X1.500000Y2.000000A3.5B4L2", 'X', 1.5, true, false},
        {"G01X1.500000Y2.000000A3.5B4L2", 'B', 4.0, true, false},
        {"G01X1.500000Y2.000000A3.5B4L2", 'L', 2.0, true, false},
        {"g00a12.25b7", 'A', 12.25, true, false},                 // lower-case letters read as upper
        {"G00A1B2", 'X', 0.0, false, false},                      // an absent letter reads as 0
        {"G00A1 B2 ", 'A', 1.0, true, false},                     // a blank joins the text; atof stops at it
        {"X1X2", 'X', 12.0, true, false},                         // a repeated letter collects both texts
        {"X1Q99X2", 'X', 12.0, true, false},                      // bytes after an unread letter are dropped
        {"X-1C5.5", 'X', -1.0, true, false},
        {"% X300.000000 Y200.000000", 'X', 300.0, true, true},   // '%' marks the start point
        {"X1%2", 'X', 12.0, true, true},                          // '%' does not end the letter's text
        {"X\xb2\xe2" "5", 'X', 0.0, true, false},                 // other bytes join the text too
        {"XA5", 'X', 0.0, false, false},                          // a letter without a text is absent
        {"X", 'X', 0.0, false, false},
        {"", 'X', 0.0, false, false},
    };
    CanonicalReader reader;
    for (const auto& c : cases) {
        reader.Read("G01X9Y9A9B9L9P9");  // texts of an earlier line are forgotten
        reader.Read(c.line);
        EXPECT_EQ(reader.Real(c.letter), c.real) << c.line;
        EXPECT_EQ(reader.Has(c.letter), c.present) << c.line;
        EXPECT_EQ(reader.StartPoint(), c.startPoint) << c.line;
    }
}

TEST(CanonicalReader, ReadsWholeNumbersAsAtol)
{
    CanonicalReader reader;
    reader.Read("G04A0.000000B0.000000P250 ");
    EXPECT_EQ(reader.Integer('P'), 250);
    EXPECT_EQ(reader.Integer('G'), 4);
    reader.Read("T12D5.000000");
    EXPECT_EQ(reader.Integer('T'), 12);
    EXPECT_EQ(reader.Integer('P'), 0);
}

} // namespace
} // namespace vantor
