// The operator's backup of the parameter file, and putting it back.
#pragma once

#include "config/data_files.h"

namespace vantor {

inline constexpr const char* kBackupDone = "备份文件成功!";
inline constexpr const char* kBackupFailed = "备份文件不成功!";
inline constexpr const char* kRestoreDone = "恢复文件成功,必须重新启动程序!";

// Copies SysData.ini, as it is on disk, to SysData.bak and tells the operator how it went.
bool BackupMachineParams(const DataFiles& files);

// Copies SysData.bak over SysData.ini. On success tells the operator a restart is needed and sets
// `restartPending`; the record in memory is not reloaded. On failure (no backup, say) the
// parameter file is untouched. True on success, when the settings dialog closes as confirmed.
bool RestoreMachineParams(const DataFiles& files, bool& restartPending);

} // namespace vantor
