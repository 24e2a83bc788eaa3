/*
 * Checks the small file that remembers a program path. WriteLastProgramPath stores the bytes as
 * given and ReadLastProgramPath returns the first line without its line ending. A missing file is
 * created empty, an unreadable one quietly yields an empty path, and a file that cannot be created
 * ends the process.
 */
#include "config/last_program_file.h"

#include "temp_data_root.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantor {
namespace {

TEST(LastProgramFile, WrittenPathIsReadBackAsItIs)
{
    // Blanks, Chinese characters and backslashes must pass through unescaped, and an empty path is
    // a valid value.
    const char* paths[] = {"/home/op/程序/plate 1.cnc", "", "C:\\parts\\a.cnc"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        DataFilesFixture fx;
        ASSERT_TRUE(WriteLastProgramPath(fx.files, path));
        EXPECT_EQ(ReadTextFile(LastProgramFilePath(fx.dir.Root())), path);
        EXPECT_EQ(ReadLastProgramPath(fx.files), path);
    }
}

TEST(LastProgramFile, OnlyTheFirstLineCounts)
{
    // The carriage return goes too, so a file with CR LF breaks does not yield a path ending in a
    // stray control character.
    const struct {
        const char* name;
        const char* content;
        const char* path;
    } cases[] = {
        {"line feed", "/a.cnc\n/b.cnc", "/a.cnc"},
        {"carriage return and line feed", "/a.cnc\r\n", "/a.cnc"},
        {"empty first line", "\n/b.cnc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFilesFixture fx;
        WriteTextFile(LastProgramFilePath(fx.dir.Root()), c.content);
        EXPECT_EQ(ReadLastProgramPath(fx.files), c.path);
    }
}

TEST(LastProgramFile, MissingFileIsCreatedEmpty)
{
    DataFilesFixture fx;

    EXPECT_EQ(ReadLastProgramPath(fx.files), "");

    EXPECT_EQ(ReadTextFile(LastProgramFilePath(fx.dir.Root())), "");
    EXPECT_TRUE(fx.prompter.Messages().empty());
}

// Unlike the settings files, this one is no reason to stop: there is no message and no exit.
TEST(LastProgramFile, AFileThatCannotBeReadReopensNothingAndIsLeftAlone)
{
    DataFilesFixture fx;
    const std::string path = LastProgramFilePath(fx.dir.Root());
    std::filesystem::create_directory(path);  // opens, but every read fails (EISDIR)

    EXPECT_EQ(ReadLastProgramPath(fx.files), "");

    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(fx.prompter.Messages().empty());
    EXPECT_FALSE(fx.terminator.Ended());
}

TEST(LastProgramFile, UncreatableFileEndsTheProcessWithTheCreationMessage)
{
    const struct {
        const char* name;
        // Both operations are brought to one signature. Comparing the read path with "x", which no
        // file here holds, turns the read into a false that the shared check can expect.
        bool (*operation)(const DataFiles&);
    } cases[] = {
        {"write", [](const DataFiles& f) { return WriteLastProgramPath(f, "/a.cnc"); }},
        {"read of a missing file", [](const DataFiles& f) { return ReadLastProgramPath(f) == "x"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFilesFixture fx;
        EXPECT_FALSE(c.operation(fx.Uninstalled()));
        ExpectOnlyMessage(fx.prompter, "文件创建出错!请正确安装Vantor软件!", "Vantor2010", MessageIcon::Error);
        EXPECT_EQ(fx.terminator.ExitCode(), 0);
    }
}

} // namespace
} // namespace vantor
