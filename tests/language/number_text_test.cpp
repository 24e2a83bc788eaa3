// Conversions and formats of program text numbers, exactly as the C library gives them.
#include "language/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantor {
namespace {

// The name becomes the end of the generated test name, so it must be unique in its table and hold
// no blanks.
struct DecimalCase {
    const char* name;
    const char* text;
    double value;
};

class DecimalText : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, ReadsTheLongestNumberPrefix)
{
    // Compared exactly, not within a tolerance: the text 1.2 must give the same double as the
    // literal 1.2.
    EXPECT_EQ(TextToDouble(GetParam().text), GetParam().value);
}

const DecimalCase kDecimalCases[] = {
    {"Whole", "10", 10.0},
    {"Negative", "-3.5", -3.5},
    {"LeadingPoint", ".5", 0.5},
    {"StarCutsValue", "1*5", 1.0},
    {"SecondPointCutsValue", "1.2.3", 1.2},
    {"SecondMinusCutsValue", "5-3", 5.0},
    {"DoubleMinusIsZero", "--5", 0.0},
    {"MinusAloneIsZero", "-", 0.0},
    {"StarFirstIsZero", "*5", 0.0},
    {"Empty", "", 0.0},
};

INSTANTIATE_TEST_SUITE_P(NumberText, DecimalText, testing::ValuesIn(kDecimalCases),
                         [](const testing::TestParamInfo<DecimalCase>& info) { return info.param.name; });

TEST(DecimalText, OverlongValueOverflowsToInfinity)
{
    // 400 nines lie far above the largest double, about 1.8e308, so the result is infinity and not
    // a clamped value.
    EXPECT_TRUE(std::isinf(TextToDouble(std::string(400, '9'))));
}

struct WholeCase {
    const char* name;
    const char* text;
    std::int32_t value;
};

class WholeText : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeText, ReadsLikeAtoi)
{
    EXPECT_EQ(TextToInt(GetParam().text), GetParam().value);
}

// 4294967297 is 2^32 + 1; keeping the low 32 bits leaves 1. A fraction is cut and not rounded, so
// 12.9 gives 12.
const WholeCase kWholeCases[] = {
    {"LeadingZeros", "007", 7},
    {"FractionDropped", "12.9", 12},
    {"Negative", "-5", -5},
    {"MinusAlone", "-", 0},
    {"StarCuts", "3*4", 3},
    {"CutTo32Bits", "4294967297", 1},
    {"Largest", "2147483647", 2147483647},
};

INSTANTIATE_TEST_SUITE_P(NumberText, WholeText, testing::ValuesIn(kWholeCases),
                         [](const testing::TestParamInfo<WholeCase>& info) { return info.param.name; });

struct FormatCase {
    const char* name;
    // A function pointer lets one test body cover several format functions.
    void (*append)(std::string&, double);
    double value;
    const char* text;
};

class NumberFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, PrintsAsPrintf)
{
    // Starts non-empty to show that the formatter appends and leaves earlier text in place.
    std::string out = "X";
    GetParam().append(out, GetParam().value);
    EXPECT_EQ(out, std::string("X") + GetParam().text);
}

// Ties go to the even neighbour: 2.5 prints 2 and 3.5 prints 4. The G format holds six significant
// digits, so 1e6, which needs seven, goes to exponent form.
const FormatCase kFormatCases[] = {
    {"LfSixDecimals", AppendLf, 1.5, "1.500000"},
    {"LfNegativeZero", AppendLf, -0.0, "-0.000000"},
    {"GShortest", AppendG, 12.5, "12.5"},
    {"GSixSignificant", AppendG, 200.0 / 3, "66.6667"},
    {"GNegativeZero", AppendG, -0.0, "-0"},
    {"GMillionInExponentForm", AppendG, 1e6, "1e+06"},
    {"Fixed16", AppendFixed16, 90, "90.0000000000000000"},
    {"WholeRoundsHalfToEven", AppendWhole, 2.5, "2"},
    {"WholeRoundsUp", AppendWhole, 3.5, "4"},
    {"WholeNegative", AppendWhole, -1.5, "-2"},
};

INSTANTIATE_TEST_SUITE_P(NumberText, NumberFormat, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(NumberFormat, IntPrintsSigned)
{
    std::string out;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the literal with a
    // minus sign would have a wider type.
    AppendInt(out, -2147483647 - 1);
    EXPECT_EQ(out, "-2147483648");
}

} // namespace
} // namespace vantor
