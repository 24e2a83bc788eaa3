// Bounded reads of input files: regular files only, never more than the caller allows.
#include "platform/posix/regular_file_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Status = RegularFileRead::Status;

class RegularFileReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("vantor_read_" + std::to_string(getpid()));
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Hands back the path, so a file can be made right inside a call, as with the empty one below.
    // Binary mode keeps the line ends as given.
    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder_;
};

TEST_F(RegularFileReader, ReadsAFileUpToTheLimitWhole)
{
    // The length is passed because the text holds a zero byte: without it the string would end
    // after 18 of its 36 bytes.
    const std::string text("line one\r\nline two\0with a zero byte\n", 36);
    const std::string path = Write("input.dxf", text);

    const RegularFileRead exact = ReadRegularFile(path, text.size());
    EXPECT_EQ(exact.status, Status::Read);
    EXPECT_EQ(exact.content, text);

    // With a limit of 35 for 36 bytes the read is refused whole; the first 35 bytes are not handed
    // out.
    const RegularFileRead over = ReadRegularFile(path, text.size() - 1);
    EXPECT_EQ(over.status, Status::TooLarge);
    EXPECT_TRUE(over.content.empty());

    // A limit of zero still admits an empty file, since its size does not exceed the limit.
    EXPECT_EQ(ReadRegularFile(Write("empty.dxf", ""), 0).status, Status::Read);
}

TEST_F(RegularFileReader, RefusesWhatIsNotARegularFile)
{
    const std::string fifo = (folder_ / "pipe").string();
    // A plain blocking open of a pipe for reading waits for a writer, so a reader that did so
    // would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        Status status;
        int error;
    };
    // The error is an errno value only where opening fails; a file refused for its kind reports 0.
    const Case cases[] = {
        {"missing", (folder_ / "missing").string(), Status::CannotOpen, ENOENT},
        {"a folder", folder_.string(), Status::NotRegularFile, 0},
        {"a pipe without writer", fifo, Status::NotRegularFile, 0},
        {"an endless device", "/dev/zero", Status::NotRegularFile, 0},
    };
    for (const Case& c : cases) {
        const RegularFileRead read = ReadRegularFile(c.path, 1024);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
        EXPECT_TRUE(read.content.empty()) << c.name;
    }
}

} // namespace
} // namespace vantor
