// The dialect's colours: every character of a line gets the role the word reader gives it.
#include "scribe/program_highlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::scribe {
namespace {

// The foreground colour of every character of the first line, by the colour's name.
std::vector<std::string> ColoursOf(const QString& line)
{
    QTextDocument document;
    ProgramHighlighter highlighter(&document);
    document.setPlainText(line);
    highlighter.rehighlight();
    std::vector<std::string> colours(static_cast<std::size_t>(line.size()), "-");
    for (const QTextLayout::FormatRange& range : document.firstBlock().layout()->formats())
        for (int i = range.start; i < range.start + range.length; ++i)
            colours[static_cast<std::size_t>(i)] = range.format.foreground().color().name().toStdString();
    return colours;
}

TEST(ProgramHighlighter, CodesToTheEndOfTheLineLettersValuesAndSkippedTextTakeTheirColours)
{
    const std::string code = "#143cc8";
    const std::string letter = "#8c288c";
    const std::string value = "#006e3c";
    const std::string skipped = "#808080";
    const std::string refused = "#c80000";
    EXPECT_EQ(ColoursOf(QStringLiteral("M10")), (std::vector<std::string>{code, code, code}));
    EXPECT_EQ(ColoursOf(QStringLiteral("g1x(5)z")),
              (std::vector<std::string>{code, code, letter, skipped, value, skipped, refused}));
    EXPECT_EQ(ColoursOf(QStringLiteral("X 1 注")), (std::vector<std::string>{letter, "-", value, "-", skipped}));
}

} // namespace
} // namespace vantor::scribe
