// The C library's number reading and printf formatting, the same under any process locale.
#include "platform/c_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace vantor {
namespace {

// Checks the number readers and formatters against the C library's strtod, strtol and snprintf, or
// against tables of expected values. The comparing helpers take one input, run both sides and
// compare the value, and for the readers also the number of characters used. Fixed cases go
// through them first to cover the edges, then random ones from fixed seeds, so that a failure can
// be repeated.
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

// The C library's own reading, for comparison bit for bit (the test runs in the C locale).
void ExpectAsStrtod(const std::string& text)
{
    char* stop = nullptr;
    const double expected = std::strtod(text.c_str(), &stop);
    std::size_t end = 0;
    const double value = ParseDouble(text, &end);
    // Comparing bits tells -0 from 0 and lets a NaN match itself, neither of which a comparison of
    // doubles would do.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << text;
    // The end is the count of characters read, leading blanks included; it is 0 when there is no
    // number, as strtod then leaves its pointer at the start.
    EXPECT_EQ(end, static_cast<std::size_t>(stop - text.c_str())) << text;
}

TEST(CNumbers, ParseDoubleReadsEveryFormAsStrtodDoes)
{
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and has to round to the even one.
    // The three long texts overflow to infinity, vanish to zero and land on the smallest
    // subnormal. "2.5e" has an exponent letter without digits, so reading ends after three
    // characters.
    const std::string cases[] = {
        "+5", ".5", "5.", "-.5", "+.5", "-0", "+0.0", "-0.000", "0.1", "12.500000",
        "1.7976931348623157", "0.1000000000000000055511151231257827", "9007199254740993",
        "123456789012345678901234567890.123456789", "0.30000000000000004",
        "1" + std::string(400, '0'), "0." + std::string(400, '0') + "1", "0." + std::string(323, '0') + "5",
        "1e5", "1E-3", "2.5e", "0x1A", "0X1p3", "inf", "-nan", "1.2.3", "--1", "+-1", "-", "+", ".", "-.",
        " 5", "5 ", "5-", "5)", "",
    };
    for (const std::string& text : cases) {
        ExpectAsStrtod(text);
    }
}

TEST(CNumbers, ParseDoubleReadsRandomDecimalsAsStrtodDoes)
{
    std::mt19937 random(20261215);
    const std::string signs[] = {"", "-", "+"};
    for (int n = 0; n < 20000; ++n) {
        std::string text = signs[random() % 3];
        // Up to 19 digits before the point and 24 after it go beyond what a double holds, so
        // rounding is exercised. Both counts can be 0, which leaves a bare sign, a bare point or
        // nothing.
        const unsigned whole = random() % 20;
        const unsigned fraction = random() % 25;
        for (unsigned i = 0; i < whole; ++i)
            text.push_back(static_cast<char>('0' + random() % 10));
        // Without decimals the point is still added about half the time, to cover "12." as well as
        // "12".
        if (fraction > 0 || random() % 2 == 0)
            text.push_back('.');
        for (unsigned i = 0; i < fraction; ++i)
            text.push_back(static_cast<char>('0' + random() % 10));
        ExpectAsStrtod(text);
    }
}

void ExpectAsStrtol(const std::string& text)
{
    char* stop = nullptr;
    // Base 10 is fixed, so "0026" is 26 and not octal, and "0x1A" reads as 0 with one character
    // used.
    const long expected = std::strtol(text.c_str(), &stop, 10);
    std::size_t end = 0;
    EXPECT_EQ(ParseLong(text, &end), expected) << text;
    EXPECT_EQ(end, static_cast<std::size_t>(stop - text.c_str())) << text;
}

TEST(CNumbers, ParseLongReadsEveryFormAsStrtolDoes)
{
    // Where long has 64 bits, 9223372036854775807 is the largest value. One more, or a longer run
    // of digits, gives that maximum while all the digits still count as read; the negative side
    // works the same way.
    const std::string cases[] = {
        "0", "-0", "+7", "0026", "-26", "123456789012345678", "-999999999999999999", "9223372036854775807",
        "9223372036854775808", "-9223372036854775809", "99999999999999999999", "1.9", "12a", " 5", "5 ", "+-1",
        "--1", "-", "+", "", "0x1A",
    };
    for (const std::string& text : cases)
        ExpectAsStrtol(text);
    std::mt19937 random(20261216);
    for (int n = 0; n < 20000; ++n) {
        std::string text = n % 3 == 0 ? "-" : "";
        // Up to 21 digits, two more than the largest 64-bit value has, so overflow turns up
        // regularly. With none, the text is empty or a lone minus.
        const unsigned digits = random() % 22;
        for (unsigned i = 0; i < digits; ++i)
            text.push_back(static_cast<char>('0' + random() % 10));
        ExpectAsStrtol(text);
    }
}

TEST(CNumbers, AViewWithoutStorageReadsAsNoNumber)
{
    // What a line reader hands back once its text is used up: no characters and no pointer.
    const std::string_view nothing;
    // Starts at 1 so that the 0 expected below has to be written by the call; it is set again
    // before the second reader for the same reason.
    std::size_t end = 1;
    EXPECT_EQ(ParseDouble(nothing, &end), 0.0);
    EXPECT_EQ(end, 0u);
    end = 1;
    EXPECT_EQ(ParseLong(nothing, &end), 0);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(Atof(nothing), 0.0);
    EXPECT_EQ(Atoi(nothing), 0);
}

// The value is read in full and then cut to its low 32 bits: 4294967322 is 2^32 + 26 and gives 26,
// where a saturating reader would give the maximum.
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

// Converting a double outside the range of int is undefined in C++, so these cases pin down the
// results chosen instead: the nearest end of the range, and 0 for a NaN.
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
    // A negative value that rounds to zero keeps its minus sign, as in printf.
    EXPECT_EQ(Format("%% X%.2f", -0.004), "% X-0.00");
    EXPECT_EQ(Format("%s", ""), "");
}

void ExpectSmallLfAsPrintf(double value)
{
    // The largest double has 309 digits before the point; with sign, point, six decimals and
    // terminator that makes 318 characters, so nothing is cut off.
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.6f", value);
    char out[kSmallLfRoom];
    const std::size_t size = FormatSmallLf(value, out);
    // The limit itself is already outside, and a NaN fails the comparison too. For both, a size of
    // 0 tells the caller to format the value in another way.
    if (std::fabs(value) < kSmallLfLimit)
        EXPECT_EQ(std::string(out, size), printed) << printed;
    else
        EXPECT_EQ(size, 0u) << printed;
}

// The same bits as atof of the printed text (NaNs compare by their sign).
void ExpectLfReadBackAsAtof(double value)
{
    char printed[400];
    std::snprintf(printed, sizeof printed, "%lf", value);
    const double expected = std::strtod(printed, nullptr);
    const double read = LfReadBack(value);
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(read) && std::signbit(read) == std::signbit(expected)) << printed;
    else
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << printed;
}

void ExpectLfAsPrintf(double value)
{
    ExpectSmallLfAsPrintf(value);
    ExpectLfReadBackAsAtof(value);
}

TEST(CNumbers, SmallLfIsPrintfOrLeftToTheCallerAndReadsBackAsAtof)
{
    // The exact ties go to the even digit: 0.0078125 prints as 0.007812 but 0.0234375 as 0.023438.
    // The large values lie on both sides of 9e9 and 9e12, where few or no bits are left for the
    // sixth decimal.
    const double cases[] = {
        0.0, -0.0, 0.5, 0.0000005, -0.0000005, 2.0000005, 0.0000015, -1234.5678915, 0.1, 1.0 / 3,
        0.0078125, 0.0234375, -0.0078125, 1.0 / 1024, 3.0 / 1024,  // ties of the sixth decimal, exact
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(), 1e-300,
        8999999999999.9995, 8999999999999.999, -8999999999999.999, 9e12, -9e12, 1e13, 1e300,
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(), 8999999999.9999995, -8999999999.9999995, 9e9, 9007199254.740991,
    };
    for (const double value : cases)
        ExpectLfAsPrintf(value);
}

TEST(CNumbers, SmallLfIsPrintfAndReadsBackAsAtofForRandomValues)
{
    std::mt19937_64 random(20261216);
    for (int n = 0; n < 200000; ++n) {
        // Millimetre-sized values, ties and near-ties of the sixth decimal, and any bit pattern.
        const double scale = std::ldexp(1.0, static_cast<int>(random() % 60) - 30);
        // The scale runs from 2^-30 to 2^29, so the values reach from far below the sixth decimal
        // to hundreds of millions.
        ExpectLfAsPrintf(std::uniform_real_distribution<double>(-1, 1)(random) * scale);
        // An odd multiple of 1/128 has seven decimals ending in 5 and is exact in binary, hence a
        // true tie; the range is -15625 to 15625.
        ExpectLfAsPrintf(static_cast<double>(static_cast<std::int64_t>(random() % 4000001) - 2000000) / 128);
        // Half a millionth is usually not exact in binary, so these lie just above or below a tie
        // and show up rounding done on an already rounded product.
        ExpectLfAsPrintf((static_cast<double>(random() % 2000001) + 0.5) / 1e6);
        // Any 64 bits can be a NaN, an infinity, a subnormal or a huge value, which also exercises
        // the refusal to format.
        ExpectLfAsPrintf(std::bit_cast<double>(random()));
    }
}

} // namespace
} // namespace vantor
