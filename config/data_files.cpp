// Paths of the data files below the data root.
#include "config/data_files.h"

#include "platform/c_numbers.h"
#include "platform/posix/file_io.h"
#include "platform/prompter.h"
#include "platform/terminator.h"

#include <cstring>

namespace vantor {

// Plain concatenation: the root is used exactly as resolved, with no separator added or removed.
std::string SysDataPath(const std::string& dataRoot)
{
    return dataRoot + "/Brackwell Shared/Vantor/SysData.ini";
}

std::string SysDataBackupPath(const std::string& dataRoot)
{
    return dataRoot + "/Brackwell Shared/Vantor/SysData.bak";
}

std::string HighDataPath(const std::string& dataRoot)
{
    return dataRoot + "/Brackwell Shared/Vantor/HighData.ini";
}

std::string LastProgramFilePath(const std::string& dataRoot)
{
    return dataRoot + "/Brackwell Shared/FileName.ini";
}

bool WriteDataFileOrEnd(const DataFiles& files, const std::string& path, std::string_view text,
                        const char* caption)
{
    if (WriteFileAtomically(path, text))
        return true;
    files.Messages.Ask(kFileCreationError, caption, MessageIcon::Error, MessageButtons::Ok);
    files.ProcessEnd.EndProcess(0);
    return false;
}

// The system's reason in plain English whatever the locale, so the box reads the same everywhere.
std::string UnreadableFileMessage(const std::string& path, int error)
{
    const char* reason = ::strerrordesc_np(error);
    return Format("数据文件读取出错,程序不能继续运行!请检查文件:\n%s\n(%s)", path.c_str(),
                  reason != nullptr ? reason : "unknown error");
}

void EndForUnreadableFile(const DataFiles& files, const std::string& path, int error, const char* caption)
{
    files.Messages.Ask(UnreadableFileMessage(path, error), caption, MessageIcon::Error, MessageButtons::Ok);
    files.ProcessEnd.EndProcess(1);
}

} // namespace vantor
