// Where the data files live, and what a data-file operation needs to talk to the operator.
#pragma once

#include <string>
#include <string_view>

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

// Replaces the data file at `path` with `text`. When it cannot be written, a broken installation:
// shows the creation error with a stop icon and `caption`, then ends the process. Returns false
// in case the terminator lets it return.
bool WriteDataFileOrEnd(const DataFiles& files, const std::string& path, std::string_view text,
                        const char* caption);

// The box shown when a data file exists but cannot be read (an I/O error, no permission): the
// path and the system's reason.
std::string UnreadableFileMessage(const std::string& path, int error);

// A data file that exists but cannot be read is not a missing one: running the machine on the
// defaults, or writing them over the operator's file, would lose or misuse its settings. Shows
// the reason with a stop icon and `caption`, then ends the process with exit code 1.
void EndForUnreadableFile(const DataFiles& files, const std::string& path, int error, const char* caption);

} // namespace vantor
