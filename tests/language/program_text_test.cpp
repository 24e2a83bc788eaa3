/*
 * Checks that one source line can yield several checked lines, which share its number and stand in
 * the order they were added.
 */
#include "language/program_text.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(CConJud, AddCheckedLineKeepsSourceNumberAndOrder)
{
    CConJud checker;
    checker.AddCheckedLine("G1X5", 3);
    checker.AddCheckedLine("G90", 3);
    ASSERT_EQ(checker.CheckedLines.size(), 2u);
    EXPECT_EQ(checker.CheckedLines[0].Number, 3);
    EXPECT_EQ(checker.CheckedLines[0].Text, "G1X5");
    EXPECT_EQ(checker.CheckedLines[1].Text, "G90");
}

} // namespace
} // namespace vantor
