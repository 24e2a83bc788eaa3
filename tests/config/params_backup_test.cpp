/*
 * Checks copying the machine parameter file to its backup and back. Both directions work on the
 * files on disk, not on loaded parameters, and report the outcome in one message box. A missing
 * source makes either copy return false.
 */
#include "config/params_backup.h"

#include "temp_data_root.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(ParamsBackup, BackupCopiesTheFileOnDisk)
{
    DataFilesFixture fx;
    // This text is not a full set of parameter records, so parsing and reformatting it would
    // change the bytes.
    WriteTextFile(SysDataPath(fx.dir.Root()), "  ,on disk,");

    EXPECT_TRUE(BackupMachineParams(fx.files));

    EXPECT_EQ(ReadTextFile(SysDataBackupPath(fx.dir.Root())), "  ,on disk,");
    ExpectOnlyMessage(fx.prompter, "备份文件成功!", "Vantor2010", MessageIcon::None);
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

    ExpectOnlyMessage(fx.prompter, "备份文件不成功!", "Vantor2010", MessageIcon::None);
    EXPECT_FALSE(fx.terminator.Ended());
}

TEST(ParamsBackup, RestorePutsTheBackupBackAndAsksForARestart)
{
    DataFilesFixture fx;
    WriteTextFile(SysDataPath(fx.dir.Root()), "current");
    WriteTextFile(SysDataBackupPath(fx.dir.Root()), "backed up");
    // RestoreMachineParams is given no parameter record to refresh; it sets this flag instead, and
    // just on success.
    bool restartPending = false;

    EXPECT_TRUE(RestoreMachineParams(fx.files, restartPending));

    EXPECT_EQ(ReadTextFile(SysDataPath(fx.dir.Root())), "backed up");
    EXPECT_TRUE(restartPending);
    ExpectOnlyMessage(fx.prompter, "恢复文件成功,必须重新启动程序!", "Vantor2010", MessageIcon::None);
}

TEST(ParamsBackup, RestoreWithoutABackupLeavesTheParameterFileAlone)
{
    DataFilesFixture fx;
    WriteTextFile(SysDataPath(fx.dir.Root()), "current");
    bool restartPending = false;

    EXPECT_FALSE(RestoreMachineParams(fx.files, restartPending));

    EXPECT_EQ(ReadTextFile(SysDataPath(fx.dir.Root())), "current");
    EXPECT_FALSE(restartPending);
    ExpectOnlyMessage(fx.prompter, "备份文件不成功!", "Vantor2010", MessageIcon::None);
    // The one file is the untouched parameter file; the failed restore leaves neither a temporary
    // nor an empty backup behind.
    EXPECT_EQ(fx.dir.FilesInProductFolder(), 1u);
}

} // namespace
} // namespace vantor
