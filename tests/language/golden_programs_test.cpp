// Golden programs read from disk and checked whole: good ones against their checked lines, bad
// ones against the caption and message they must report.
#include "language/program_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

const std::string kProgramsDir = std::string(VANTOR_SOURCE_DIR) + "/tests/programs/";

// EXPECT is used because gtest's ASSERT macros need a function returning void; after a failed read
// the comparison still runs.
std::string FileText(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

CConJud Checked(const std::string& program, int expectedVerdict)
{
    CConJud checker;
    EXPECT_TRUE(ReadProgramFile(program, checker.SourceLines)) << program;
    // The verdict is 0 for a good program and 1 for a bad one. Caption and message are printed on
    // a mismatch to show the cause.
    EXPECT_EQ(checker.CheckProgram(), expectedVerdict) << checker.Caption << "\n" << checker.Message;
    return checker;
}

class GoodPrograms : public testing::TestWithParam<const char*> {};

TEST_P(GoodPrograms, WriteTheirCheckedLines)
{
    const std::string base = kProgramsDir + "good/" + GetParam();
    const CConJud checker = Checked(base + ".cnc", 0);
    std::string rendered;
    for (const CStrArray& line : checker.CheckedLines) {
        // A newline follows the last line too, so the .checked file must end with one.
        rendered += std::to_string(line.Number) + "\t" + line.Text + "\n";
    }
    EXPECT_EQ(rendered, FileText(base + ".checked"));
}

INSTANTIATE_TEST_SUITE_P(Golden, GoodPrograms, testing::Values("patterns_and_subprogram"));

class BadPrograms : public testing::TestWithParam<const char*> {};

TEST_P(BadPrograms, ReportTheirError)
{
    const std::string base = kProgramsDir + "bad/" + GetParam();
    const CConJud checker = Checked(base + ".cnc", 1);
    EXPECT_EQ(checker.Caption + "\n" + checker.Message + "\n", FileText(base + ".expected"));
}

// Each name stands for a .cnc and an .expected file under bad/; a new program needs both files and
// an entry here.
INSTANTIATE_TEST_SUITE_P(Golden, BadPrograms, testing::Values("arc_end_off_circle", "unknown_letter"));

} // namespace
} // namespace vantor
