// Backup and restore of SysData.ini.
#include "config/params_backup.h"

#include "platform/posix/file_io.h"
#include "platform/prompter.h"

namespace vantor {

bool BackupMachineParams(const DataFiles& files)
{
    // The copy runs first because its result picks the message and is also the return value.
    const bool copied =
        CopyFileAtomically(SysDataPath(files.DataRoot), SysDataBackupPath(files.DataRoot));
    files.Messages.Show(copied ? kBackupDone : kBackupFailed);
    return copied;
}

bool RestoreMachineParams(const DataFiles& files, bool& restartPending)
{
    if (!CopyFileAtomically(SysDataBackupPath(files.DataRoot), SysDataPath(files.DataRoot))) {
        files.Messages.Show(kBackupFailed);
        return false;
    }
    files.Messages.Show(kRestoreDone);
    // Set only once the copy has succeeded. A failed restore leaves the flag as it was, so an
    // earlier pending restart stays pending.
    restartPending = true;
    return true;
}

} // namespace vantor
