// Reading program files into numbered source lines.
#include "language/program_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantor {
namespace {

std::vector<std::string> Texts(const LineList& lines)
{
    std::vector<std::string> texts;
    for (const CStrArray& line : lines) {
        // The list so far has as many entries as the line's zero-based index, so this checks the
        // numbering while collecting.
        EXPECT_EQ(line.Number, static_cast<std::int32_t>(texts.size()));
        texts.push_back(line.Text);
    }
    return texts;
}

struct SplitCase {
    const char* name;
    // A std::string, because one case holds a NUL byte that would end a C string.
    std::string bytes;
    std::vector<std::string> lines;
};

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, NumbersLinesFromZero)
{
    EXPECT_EQ(Texts(SplitProgramLines(GetParam().bytes)), GetParam().lines);
}

// A line feed ends a line and does not start another, so a lone line feed is one blank line and an
// empty file is none. A carriage return is dropped only right before a line feed.
const SplitCase kSplitCases[] = {
    {"EmptyFile", "", {}},
    {"LinuxLineEnds", "G90\nG01 X5\nM02\n", {"G90", "G01 X5", "M02"}},
    {"WindowsLineEnds", "G90\r\nG01 X5\r\nM02\r\n", {"G90", "G01 X5", "M02"}},
    {"LastLineWithoutLineEnd", "G90\nM02", {"G90", "M02"}},
    {"BlankLinesKept", "\n\r\nG90\n\n", {"", "", "G90", ""}},
    {"OnlyALineEnd", "\n", {""}},
    {"CarriageReturnInsideLineKept", "G0\rX5\n", {"G0\rX5"}},
    {"CarriageReturnAtEndWithoutLineEndKept", "M02\r", {"M02\r"}},
    {"ChineseBytesKept", "\xd7\xea\xbf\xd7 G90\r\n", {"\xd7\xea\xbf\xd7 G90"}},
    {"NulByteKept", std::string("G0\0X5\n", 6), {std::string("G0\0X5", 5)}},
};

INSTANTIATE_TEST_SUITE_P(ProgramFile, SplitLines, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

class ProgramFileOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("vantor_program_file_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const char* name, const std::string& bytes)
    {
        const std::filesystem::path path = dir_ / name;
        // Binary mode writes the line ends exactly as the test spells them.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(ProgramFileOnDisk, ReadsWindowsFileAsItsLines)
{
    LineList lines;
    ASSERT_TRUE(ReadProgramFile(Write("part.cnc", "G90\r\nG01 X5\r\nM02"), lines));
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"G90", "G01 X5", "M02"}));
}

TEST_F(ProgramFileOnDisk, EmptyFileIsNoLines)
{
    LineList lines;
    // A left-over line shows that a read replaces the list's contents, even when the file is
    // empty.
    lines.emplace_back(0, "left over");
    ASSERT_TRUE(ReadProgramFile(Write("empty.cnc", ""), lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ProgramFileOnDisk, MissingFileFails)
{
    LineList lines;
    // A failed read clears the list too, so lines of an earlier file cannot be taken for this
    // one's.
    lines.emplace_back(0, "left over");
    EXPECT_FALSE(ReadProgramFile((dir_ / "missing.cnc").string(), lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ProgramFileOnDisk, DirectoryFails)
{
    LineList lines;
    // Opening a directory for reading can succeed on Linux while the read itself fails, so a
    // successful open alone is not enough.
    EXPECT_FALSE(ReadProgramFile(dir_.string(), lines));
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace vantor
