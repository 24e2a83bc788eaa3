// The checker reads and prints numbers the same whatever number format the process is set to.
#include "language/program_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vantor {
namespace {

// Sets the process's number format for one test and puts the old one back.
class ProcessNumberLocale {
public:
    explicit ProcessNumberLocale(const char* name) : previous_(std::setlocale(LC_NUMERIC, nullptr))
    {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~ProcessNumberLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

TEST(CheckerLocale, CommaDecimalLocaleDoesNotChangeCheckedLines)
{
    // A toolkit may set the process locale from the environment; German writes 2,5 for 2.5.
    const ProcessNumberLocale german("de_DE.UTF-8");
    if (!german.Active()) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    CConJud checker;
    ASSERT_EQ(checker.CheckLine("G10 U2.5 V0 L3", 0), 0);
    ASSERT_EQ(checker.CheckedLines.size(), 3u);
    EXPECT_EQ(checker.CheckedLines[1].Text, "G1X5.000000Y0.000000L3");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    EXPECT_EQ(std::string(printed), "2,5") << "the process locale is back after the check";
}

} // namespace
} // namespace vantor
