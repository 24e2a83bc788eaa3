// The C library's number reading and printf formatting, the same under any process locale.
#include "platform/c_numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantor {
namespace {

TEST(CNumbers, AtofReadsTheLongestNumberPrefix)
{
    struct Case {
        const char* name;
        std::string_view text;
        double value;
    };
    const Case cases[] = {
        {"plain", "12.5", 12.5},
        {"leading blanks", "  -3", -3.0},
        {"stops at the first foreign byte", "0)", 0.0},
        {"two values collected in one text", "10 20", 10.0},
        {"no number", ")", 0.0},
        {"empty", "", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Atof(c.text), c.value) << c.name;
    }
}

TEST(CNumbers, AViewWithoutStorageReadsAsNoNumber)
{
    // What a line reader hands back once its text is used up: no characters and no pointer.
    const std::string_view nothing;
    std::size_t end = 1;
    EXPECT_EQ(ParseDouble(nothing, &end), 0.0);
    EXPECT_EQ(end, 0u);
    end = 1;
    EXPECT_EQ(ParseLong(nothing, &end), 0);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(Atof(nothing), 0.0);
    EXPECT_EQ(Atoi(nothing), 0);
}

TEST(CNumbers, AtoiCutsTo32BitsLikeGlibc)
{
    struct Case {
        const char* name;
        std::string_view text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"leading zeros", "0026", 26},
        {"decimal part dropped", "1.9", 1},
        {"beyond 32 bits wraps", "4294967322", 26},
        {"no digits", " ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Atoi(c.text), c.value) << c.name;
    }
}

TEST(CNumbers, IntegerPartTruncatesTowardZeroAndSaturates)
{
    struct Case {
        const char* name;
        double value;
        int integer;
    };
    const Case cases[] = {
        {"positive", 1500.7, 1500},
        {"negative", -1500.7, -1500},
        {"below one", 0.5, 0},
        {"too large", 1e300, std::numeric_limits<int>::max()},
        {"too small", -std::numeric_limits<double>::infinity(), std::numeric_limits<int>::min()},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntegerPart(c.value), c.integer) << c.name;
    }
}

TEST(CNumbers, FormatIsPrintf)
{
    EXPECT_EQ(Format("%g", 5.0), "5");
    EXPECT_EQ(Format("T%d D%.2f\n", 3, 5.0), "T3 D5.00\n");
    EXPECT_EQ(Format("%% X%.2f", -0.004), "% X-0.00");
    EXPECT_EQ(Format("%s", ""), "");
}

} // namespace
} // namespace vantor
