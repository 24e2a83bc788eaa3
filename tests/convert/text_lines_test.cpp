// Line splitting of converter input, including files written on Windows.
#include "convert/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// Collects lines until Next returns false. Each one is copied into a string of its own, as the
// same view is filled again on every round.
std::vector<std::string> SplitAll(std::string_view text)
{
    std::vector<std::string> lines;
    TextLines reader(text);
    std::string_view line;
    while (reader.Next(line)) {
        lines.emplace_back(line);
    }
    return lines;
}

TEST(TextLines, SplitsLinesDroppingTheCrOfAWindowsLineEnd)
{
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::string> lines;
    };
    // A line feed closes a line and does not open another: "ENTITIES\n  0\n" gives two lines, and
    // "\r\n\n" gives two empty ones.
    const Case cases[] = {
        {"unix line ends", "ENTITIES\n  0\n", {"ENTITIES", "  0"}},
        {"windows line ends", "ENTITIES\r\n  0\r\n", {"ENTITIES", "  0"}},
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"empty lines are lines", "\r\n\n", {"", ""}},
        {"a lone cr stays in the line", "a\rb\n", {"a\rb"}},
        {"only the cr right before lf goes", "a\r\r\n", {"a\r"}},
        {"empty text has no line", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitAll(c.text), c.lines) << c.name;
    }
}

TEST(TextLines, FixedReadsPastTheEndGiveEmptyLines)
{
    TextLines reader("x\n");
    EXPECT_EQ(reader.NextOrEmpty(), "x");
    // The end is reached right after the only line. From here NextOrEmpty keeps returning an empty
    // line, so only AtEnd tells that apart from a real one.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextOrEmpty(), "");
    EXPECT_EQ(reader.NextOrEmpty(), "");
}

} // namespace
} // namespace vantor
