// The checker reads and prints numbers the same whatever number format the process is set to.
#include "language/program_text.h"
#include "process_locale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vantor {
namespace {

TEST(CheckerLocale, CommaDecimalLocaleDoesNotChangeCheckedLines)
{
    const testing::ProcessLocale german(testing::kCommaDecimalLocale);
    ASSERT_TRUE(german.Active()) << "the test locale is missing from LOCPATH";
    CConJud checker;
    ASSERT_EQ(checker.CheckLine("G10 U2.5 V0 L3", 0), 0);
    ASSERT_EQ(checker.CheckedLines.size(), 3u);
    EXPECT_EQ(checker.CheckedLines[1].Text, "G1X5.000000Y0.000000L3");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    EXPECT_EQ(std::string(printed), "2,5") << "the process locale itself is untouched";
}

} // namespace
} // namespace vantor
