#include "config/record_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor {
namespace {

struct IntCase {
    const char* name;
    const char* text;
    bool matched;
    std::int32_t value;
    std::size_t endPos;
};

TEST(RecordFormat, IntegersAreReadAsGlibcScanfReadsThem)
{
    const IntCase cases[] = {
        {"plain", ",42,", true, 42, 4},
        {"blanks before the number", ",  \r\n -7,", true, -7, 9},
        {"plus sign", ",+5,", true, 5, 4},
        {"largest int", ",2147483647,", true, 2147483647, 12},
        {"one above wraps to the smallest", ",2147483648,", true, -2147483647 - 1, 12},
        {"FFFFFFFF written unsigned", ",4294967295,", true, -1, 12},
        {"beyond 64 bits saturates, then is cut", ",99999999999999999999,", true, -1, 22},
        {"below 64 bits saturates, then is cut", ",-99999999999999999999,", true, 0, 23},
        {"letters are no number", ",abc,", false, 99, 1},
        {"sign alone is no number", ",-,", false, 99, 1},
        {"end of text", ",", false, 99, 1},
        {"comma where a number should be", ",,", false, 99, 1},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t value = 99;
        const FieldRef fields[] = {&value};
        std::size_t pos = 0;
        EXPECT_EQ(ScanRecord(c.text, pos, ",%d,", fields), c.matched);
        EXPECT_EQ(value, c.value);
        if (c.matched) {
            EXPECT_EQ(pos, c.endPos);
        }
    }
}

struct RealCase {
    const char* name;
    const char* text;
    bool matched;
    double value;
};

TEST(RecordFormat, RealsAreReadAsScanfReadsThem)
{
    const RealCase cases[] = {
        {"six decimals", ",120000.000000,", true, 120000.0},
        {"plain integer", ",7,", true, 7.0},
        {"exponent", ",1.5e3,", true, 1500.0},
        {"leading point", ",.25,", true, 0.25},
        {"trailing point", ",3.,", true, 3.0},
        {"plus sign", ",+2.5,", true, 2.5},
        {"minus sign", ",-3.5,", true, -3.5},
        {"too large is infinite", ",1e999,", true, HUGE_VAL},
        {"too small negative is negative infinite", ",-1e999,", true, -HUGE_VAL},
        {"double sign is no number", ",+-1,", false, 42.0},
        {"letters are no number", ",x1,", false, 42.0},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        double value = 42.0;
        const FieldRef fields[] = {&value};
        std::size_t pos = 0;
        EXPECT_EQ(ScanRecord(c.text, pos, ",%lf,", fields), c.matched);
        EXPECT_EQ(value, c.value);
    }
}

TEST(RecordFormat, BlanksAndLineBreaksInTheFormatMatchAnyWhiteSpaceOrNone)
{
    const struct {
        const char* name;
        const char* text;
        std::size_t endPos;
    } cases[] = {
        {"none", ",1,", 3},
        {"CR LF", "\r\n,1,", 5},
        {"several breaks and blanks", " \n\n\t ,1,", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t value = 0;
        const FieldRef fields[] = {&value};
        std::size_t pos = 0;
        EXPECT_TRUE(ScanRecord(c.text, pos, "\n,%d,", fields));
        EXPECT_EQ(value, 1);
        EXPECT_EQ(pos, c.endPos);
    }
}

TEST(RecordFormat, ValuesBeforeAMismatchAreKeptAndTheScanStopsAtIt)
{
    std::int32_t first = 0, second = 0;
    double third = 0;
    const FieldRef fields[] = {&first, &second, &third};
    std::size_t pos = 0;

    EXPECT_FALSE(ScanRecord(",1,2;3.0,", pos, ",%d,%d,%lf,", fields));

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 0.0);
    EXPECT_EQ(pos, 4u);
}

TEST(RecordFormat, WritesSixDecimalsAndCrLfLineBreaks)
{
    const struct {
        const char* name;
        double real;
        std::int32_t integer;
        const char* text;
    } cases[] = {
        {"whole", 1.0, 0, "\r\n,1.000000,0,"},
        {"negative", -3.5, -2147483647 - 1, "\r\n,-3.500000,-2147483648,"},
        {"rounded up to six decimals", 1.0000005, 7, "\r\n,1.000001,7,"},
        {"halfway in decimal but below it in binary", 0.1234565, 7, "\r\n,0.123456,7,"},
        {"large, no exponent", 1e20, 1, "\r\n,100000000000000000000.000000,1,"},
        {"negative zero", -0.0, 0, "\r\n,-0.000000,0,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double real = c.real;
        std::int32_t integer = c.integer;
        const FieldRef fields[] = {&real, &integer};
        std::string text;
        FormatRecord(text, "\n,%lf,%d,", fields);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RecordFormat, IntRowFormatHasOneFieldPerEntry)
{
    EXPECT_EQ(IntRowFormat(3), "\n,%d,%d,%d,");
}

} // namespace
} // namespace vantor
