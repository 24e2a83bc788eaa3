/*
 * Holds the canonical text builder to exact output: reals must print with six decimals as C's
 * printf does, sign of zero and infinities included, and chained pieces must come out of Take in
 * call order. Each table row formats on a fresh temporary builder.
 */
#include "language/canonical_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantor {
namespace {

struct LfCase {
    const char* name;
    double value;
    const char* expected;  // as C's printf("%lf") prints the double
};

TEST(CanonicalText, PrintsRealsAsPrintfSixDecimals)
{
    const double inf = std::numeric_limits<double>::infinity();
    const LfCase cases[] = {
        {"half a millionth just below the tie", 0.0000005, "0.000000"},
        {"half a millionth above two", 2.0000005, "2.000001"},
        {"negative rounds away from zero", -1234.5678915, "-1234.567892"},
        {"one and a half millionths", 0.0000015, "0.000002"},
        {"small negative keeps its sign", -0.0000004, "-0.000000"},
        {"negative zero", -0.0, "-0.000000"},
        {"large value in full", 1e20, "100000000000000000000.000000"},
        {"tenth", 0.1, "0.100000"},
        {"infinity", inf, "inf"},
        {"negative infinity", -inf, "-inf"},
    };
    for (const LfCase& c : cases) {
        EXPECT_EQ(CanonicalText().Lf(c.value).Take(), c.expected) << c.name;
    }
}

TEST(CanonicalText, JoinsTextsRealsAndWholeNumbers)
{
    CanonicalText text;
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus applies.
    text.Add("G04 A").Lf(1.25).Add(" P").Int(-2147483647 - 1).Add(" ");
    EXPECT_EQ(text.Take(), "G04 A1.250000 P-2147483648 ");
}

} // namespace
} // namespace vantor
