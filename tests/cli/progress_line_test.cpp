// The run's progress bar fits the terminal: the bar shrinks, then goes, then the text is cut.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

namespace vantor::cli {
namespace {

TEST(ProgressLine, FitsTheTerminalWidth)
{
    // 0 columns means no limit; otherwise the line stays one short of the width. The text takes 28
    // characters, so at 40 columns the 39 allowed leave room for a blank, two brackets and 8
    // cells. At 34 just 2 cells would fit, and the bar goes.
    const struct {
        int columns;
        const char* line;
    } cases[] = {
        {0, "[###############---------------] 5/10 holes  line 12  3.500 s"},
        {120, "[###############---------------] 5/10 holes  line 12  3.500 s"},
        {40, "[####----] 5/10 holes  line 12  3.500 s"},
        {34, "5/10 holes  line 12  3.500 s"},
        {12, "5/10 holes "},
        {1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        const std::string line = ProgressLine(5, 10, 12, "3.500 s", c.columns);
        EXPECT_EQ(line, c.line);
        if (c.columns > 0) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(c.columns - 1));
        }
    }
}

TEST(ProgressLine, FillsInProportionAndNeverOverflowsTheBar)
{
    // The first 32 characters are 30 cells and two brackets. A total of 0 must give an empty bar,
    // and 11 of 10 a full one.
    EXPECT_EQ(ProgressLine(0, 0, 0, "0.000 s", 0).substr(0, 32), "[------------------------------]");
    EXPECT_EQ(ProgressLine(10, 10, 0, "0.000 s", 0).substr(0, 32), "[##############################]");
    EXPECT_EQ(ProgressLine(11, 10, 0, "0.000 s", 0).substr(0, 32), "[##############################]");
}

} // namespace
} // namespace vantor::cli
