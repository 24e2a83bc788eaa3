// Saving replaces the program file whole and leaves it the operator's.
#include "scribe/program_saving.h"

#include "platform/posix/file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace vantor::scribe {
namespace {

namespace fs = std::filesystem;

// Each case starts with a two-line CR LF file alone in a fresh folder, so both its content and the
// number of entries can be checked after saving.
class ProgramSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "scribe-save-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = (folder_ / "part.cnc").string();
        std::ofstream(path_, std::ios::binary) << "G90\r\nM02\r\n";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Counts the entries; the empty braces stand for the end iterator.
    std::size_t FilesInFolder() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
    std::string path_;
};

TEST_F(ProgramSaving, ReplacesTheFileKeepingItsModeAndLeavingNoTemporaryFile)
{
    // A mode that new files do not usually get, so a replacement that merely took the defaults
    // would show.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    const TextFormat format{TextEncoding::Gbk, LineEnd::CrLf};
    EXPECT_EQ(SaveProgram(path_, "G90\nG00 X1 注\nM02\n", format), std::nullopt);
    EXPECT_EQ(ReadWholeFile(path_), "G90\r\nG00 X1 \xD7\xA2\r\nM02\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // A temporary file left beside the program would make this 2.
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ProgramSaving, TextThatCannotBeEncodedLeavesTheFileUntouched)
{
    const std::optional<std::string> failure =
        SaveProgram(path_, "G90\n\U0001F600\n", TextFormat{TextEncoding::Gbk, LineEnd::CrLf});
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("第1行"), std::string::npos) << *failure;
    EXPECT_EQ(ReadWholeFile(path_), "G90\r\nM02\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ProgramSaving, FileInAFolderThatCannotBeWrittenIsReportedAndNotMade)
{
    // The parent folder does not exist, so saving fails whatever rights the test runs with, even
    // as root.
    const std::string missing = (folder_ / "no-such-folder" / "part.cnc").string();
    const std::optional<std::string> failure = SaveProgram(missing, "M02\n", TextFormat{});
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(fs::exists(missing));
}

} // namespace
} // namespace vantor::scribe
