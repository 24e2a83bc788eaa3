/*
 * Pins down the text form of AdvancedSettings and what happens when its file is missing,
 * unreadable or impossible to create. FormatHighData and ScanHighData are tested on plain strings;
 * SaveAdvancedSettings and LoadAdvancedSettings run through a DataFilesFixture, whose folder,
 * prompter and terminator show the files, messages and exit codes. Scanning changes just the
 * fields it finds in the text, so expected records start from the defaults.
 */
#include "config/high_data_file.h"

#include "temp_data_root.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantor {
namespace {

// The first two records share a line: the comma closing the seventh field is followed directly by
// the one opening the next record, hence ",,".
const std::string kDefaultText =
    ",200,200,16777215,65535,0,0,0,,0.000000,0.000000,0.000000,0,2000,300,\r\n,100,\r\n";

TEST(HighDataFile, DefaultsAreWrittenByteForByte)
{
    EXPECT_EQ(FormatHighData(AdvancedSettings{}), kDefaultText);
}

TEST(HighDataFile, MissingFileIsCreatedSilentlyWithDefaultFilterTimes)
{
    DataFilesFixture fx;
    AdvancedSettings settings;
    settings.GeneralFilterUs = 5;
    settings.DedicatedFilterUs = 6;

    LoadAdvancedSettings(settings, fx.files);

    // The 5 and 6 set above must be gone: a missing file puts both filter times back to 200.
    EXPECT_EQ(settings, AdvancedSettings{});
    EXPECT_EQ(ReadTextFile(HighDataPath(fx.dir.Root())), kDefaultText);
    EXPECT_TRUE(fx.prompter.Messages().empty());
}

TEST(HighDataFile, AFileThatCannotBeReadEndsTheProgramWithTheReasonAndIsNotOverwritten)
{
    DataFilesFixture fx;
    const std::string path = HighDataPath(fx.dir.Root());
    std::filesystem::create_directory(path);  // opens, but every read fails (EISDIR)
    AdvancedSettings settings;
    settings.GeneralFilterUs = 5;

    LoadAdvancedSettings(settings, fx.files);

    ExpectOnlyMessage(fx.prompter,
                      "数据文件读取出错,程序不能继续运行!请检查文件:\n" + path + "\n(Is a directory)",
                      "系统创建文件出错", MessageIcon::Error);
    // Code 1 tells an unreadable file from one that cannot be created, which ends with 0.
    EXPECT_EQ(fx.terminator.ExitCode(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(settings.GeneralFilterUs, 5) << "the filter times are not reset as for a missing file";
}

// The unnamed namespace keeps this type apart from the ScanCase of sys_data_file_test.cpp. expect
// edits a default record into the expected one.
struct ScanCase {
    const char* name;
    std::string text;
    void (*expect)(AdvancedSettings&);
};

// The values of the two full-file cases below.
void ExpectEveryFieldChanged(AdvancedSettings& s)
{
    s.GeneralFilterUs = 100, s.DedicatedFilterUs = 300, s.InputLevelMask = 255;
    s.OutputLevelMask = 15, s.SeparateXYMoves = 1, s.HomeXYTogether = 1;
    s.WaitStartAtFirstPoint = 1, s.ShowRangeOnAutoPos = 1.0, s.RangeX = 600;
    s.RangeY = 400, s.SkipClampReleaseCheck = 1, s.RepositionDelayMs = 1500;
    s.SafeStopMs = 250, s.DrawRefreshHz = 50;
}

TEST(HighDataFile, ReadsTheJoinedFirstLineAndOtherLayoutsTheSame)
{
    // The cut text still yields its last number although the comma after it is missing, and the
    // ten fields behind it keep their defaults. 4294967295 has all 32 bits set, which is -1 in the
    // signed field.
    const ScanCase cases[] = {
        {"own joined form",
         ",100,300,255,15,1,1,1,,1.000000,600.000000,400.000000,1,1500,250,\r\n,50,\r\n",
         ExpectEveryFieldChanged},
        {"record 2 on its own line",
         ",100,300,255,15,1,1,1,\r\n,1.000000,600.000000,400.000000,1,1500,250,\r\n,50,\r\n",
         ExpectEveryFieldChanged},
        {"file cut after the level masks", ",10,20,-1,16711935",
         [](AdvancedSettings& s) {
             s.GeneralFilterUs = 10, s.DedicatedFilterUs = 20, s.InputLevelMask = -1;
             s.OutputLevelMask = 16711935;
         }},
        {"mask written by another tool as 4294967295", ",200,200,4294967295,65535,0,0,0,",
         [](AdvancedSettings& s) { s.InputLevelMask = -1; }},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedSettings actual;
        ScanHighData(c.text, actual);
        AdvancedSettings expected;
        c.expect(expected);
        EXPECT_EQ(actual, expected);
    }
}

TEST(HighDataFile, LevelMasksAreWrittenInDecimal)
{
    AdvancedSettings settings;
    settings.InputLevelMask = 0xFF00FF;
    // A mask with the top bit set comes out negative, because the field is written as a signed
    // number.
    settings.OutputLevelMask = static_cast<std::int32_t>(0xFFFFFFFFu);
    EXPECT_EQ(FormatHighData(settings),
              ",200,200,16711935,-1,0,0,0,,0.000000,0.000000,0.000000,0,2000,300,\r\n,100,\r\n");
}

TEST(HighDataFile, ReadBackOfAWrittenFileGivesTheSameRecord)
{
    DataFilesFixture fx;
    AdvancedSettings saved;
    saved.InputLevelMask = static_cast<std::int32_t>(0xFFFFFFFFu);
    // 1234.5 fits the six decimals of the file, so the comparison can be exact.
    saved.RangeX = 1234.5;
    saved.DrawRefreshHz = 25;
    ASSERT_TRUE(SaveAdvancedSettings(saved, fx.files));

    AdvancedSettings loaded;
    LoadAdvancedSettings(loaded, fx.files);

    EXPECT_EQ(loaded, saved);
}

TEST(HighDataFile, UnwritableDataFolderEndsTheProcessWithTheCreationMessage)
{
    DataFilesFixture fx;

    EXPECT_FALSE(SaveAdvancedSettings(AdvancedSettings{}, fx.Uninstalled()));

    ExpectOnlyMessage(fx.prompter, "文件创建出错!请正确安装Vantor软件!", "系统创建文件出错", MessageIcon::Error);
    EXPECT_EQ(fx.terminator.ExitCode(), 0);
}

} // namespace
} // namespace vantor
