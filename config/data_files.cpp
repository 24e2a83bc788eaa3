// Paths of the data files below the data root.
#include "config/data_files.h"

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

} // namespace vantor
