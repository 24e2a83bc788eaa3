// Where the data files live, and what a data-file operation needs to talk to the operator.
#pragma once

#include <string>

namespace vantor {

class Prompter;
class Terminator;

// The data root and the two services every load and save of a data file may need: the operator's
// message boxes, and ending the process when the installation is broken.
struct DataFiles {
    std::string DataRoot;
    Prompter& Messages;
    Terminator& ProcessEnd;
};

std::string SysDataPath(const std::string& dataRoot);
std::string SysDataBackupPath(const std::string& dataRoot);
std::string HighDataPath(const std::string& dataRoot);
std::string LastProgramFilePath(const std::string& dataRoot);

// Shown when a data file cannot be created; the process then ends with exit code 0.
inline constexpr const char* kFileCreationError = "文件创建出错!请正确安装Vantor软件!";

} // namespace vantor
