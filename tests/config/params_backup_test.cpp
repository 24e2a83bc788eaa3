#include "config/params_backup.h"

#include "temp_data_root.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(ParamsBackup, BackupCopiesTheFileOnDisk)
{
    DataFilesFixture fx;
    WriteTextFile(SysDataPath(fx.dir.Root()), "  ,on disk,");

    EXPECT_TRUE(BackupMachineParams(fx.files));

    EXPECT_EQ(ReadTextFile(SysDataBackupPath(fx.dir.Root())), "  ,on disk,");
    const auto messages = fx.prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "备份文件成功!");
    EXPECT_EQ(messages[0].caption, "Vantor2010");
    EXPECT_EQ(messages[0].icon, MessageIcon::None);
}

TEST(ParamsBackup, BackupOverwritesAnOlderBackup)
{
    DataFilesFixture fx;
    WriteTextFile(SysDataBackupPath(fx.dir.Root()), "old backup");
    WriteTextFile(SysDataPath(fx.dir.Root()), "new");

    EXPECT_TRUE(BackupMachineParams(fx.files));

    EXPECT_EQ(ReadTextFile(SysDataBackupPath(fx.dir.Root())), "new");
}

TEST(ParamsBackup, BackupWithoutAParameterFileFails)
{
    DataFilesFixture fx;

    EXPECT_FALSE(BackupMachineParams(fx.files));

    const auto messages = fx.prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "备份文件不成功!");
    EXPECT_FALSE(fx.terminator.Ended());
}

TEST(ParamsBackup, RestorePutsTheBackupBackAndAsksForARestart)
{
    DataFilesFixture fx;
    WriteTextFile(SysDataPath(fx.dir.Root()), "current");
    WriteTextFile(SysDataBackupPath(fx.dir.Root()), "backed up");
    bool restartPending = false;

    EXPECT_TRUE(RestoreMachineParams(fx.files, restartPending));

    EXPECT_EQ(ReadTextFile(SysDataPath(fx.dir.Root())), "backed up");
    EXPECT_TRUE(restartPending);
    const auto messages = fx.prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "恢复文件成功,必须重新启动程序!");
    EXPECT_EQ(messages[0].caption, "Vantor2010");
    EXPECT_EQ(messages[0].icon, MessageIcon::None);
}

TEST(ParamsBackup, RestoreWithoutABackupLeavesTheParameterFileAlone)
{
    DataFilesFixture fx;
    WriteTextFile(SysDataPath(fx.dir.Root()), "current");
    bool restartPending = false;

    EXPECT_FALSE(RestoreMachineParams(fx.files, restartPending));

    EXPECT_EQ(ReadTextFile(SysDataPath(fx.dir.Root())), "current");
    EXPECT_FALSE(restartPending);
    const auto messages = fx.prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "备份文件不成功!");
    EXPECT_EQ(fx.dir.FilesInProductFolder(), 1u);
}

} // namespace
} // namespace vantor
