// Find and replace in the program text: either case by default, once around the text, and a
// replacement of every occurrence undone in one step.
#include "scribe/find_replace_bar.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace vantor::scribe {
namespace {

// The editor must stay declared before the bar: members are built in that order and destroyed in
// reverse, and the bar is given the editor's address.
struct Bar {
    explicit Bar(const QString& text) : bar(&editor)
    {
        editor.setPlainText(text);
        // Searching starts at the cursor, so each case begins at the top.
        editor.moveCursor(QTextCursor::Start);
    }
    QPlainTextEdit editor;
    FindReplaceBar bar;
};

TEST(FindReplaceBar, FindsInEitherCaseAndWrapsOnceAroundTheText)
{
    Bar f(QStringLiteral("G01 X10\ng01 x20\nM02"));
    f.bar.FindField()->setText(QStringLiteral("G01"));
    ASSERT_TRUE(f.bar.FindNext());
    EXPECT_EQ(f.editor.textCursor().blockNumber(), 0);
    ASSERT_TRUE(f.bar.FindNext());
    EXPECT_EQ(f.editor.textCursor().blockNumber(), 1) << "g01 is G01";
    ASSERT_TRUE(f.bar.FindNext());
    EXPECT_EQ(f.editor.textCursor().blockNumber(), 0) << "from the start again";
    // A search without a match gives up after its one round instead of looping, and must not move
    // the cursor.
    f.bar.FindField()->setText(QStringLiteral("G02"));
    EXPECT_FALSE(f.bar.FindNext());
    EXPECT_EQ(f.editor.textCursor().blockNumber(), 0) << "the cursor stays where it was";
}

TEST(FindReplaceBar, ReplaceOneReplacesTheMatchUnderTheCursorOnly)
{
    Bar f(QStringLiteral("X10 X10"));
    f.bar.FindField()->setText(QStringLiteral("x10"));
    f.bar.ReplaceField()->setText(QStringLiteral("X15"));
    f.bar.ReplaceOne();  // nothing selected yet: finds the first
    EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("X10 X10"));
    // The call before left the first X10 selected; it matches x10 in either case, so it is
    // replaced now.
    f.bar.ReplaceOne();
    EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("X15 X10"));
}

TEST(FindReplaceBar, ReplaceAllIsOneStepOfUndo)
{
    Bar f(QStringLiteral("G00 X1\nG00 X2\nG01 X3"));
    f.bar.FindField()->setText(QStringLiteral("g00"));
    f.bar.ReplaceField()->setText(QStringLiteral("G01"));
    // Two lines match g00; the third is G01 from the start and is not counted.
    EXPECT_EQ(f.bar.ReplaceAll(), 2);
    EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("G01 X1\nG01 X2\nG01 X3"));
    // A single undo must bring back both lines; undo steps per replacement would leave one of them
    // changed.
    f.editor.undo();
    EXPECT_EQ(f.editor.toPlainText(), QStringLiteral("G00 X1\nG00 X2\nG01 X3"));
}

} // namespace
} // namespace vantor::scribe
