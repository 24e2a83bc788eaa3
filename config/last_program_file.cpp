// Reading and writing FileName.ini.
#include "config/last_program_file.h"

#include "platform/posix/file_io.h"
#include "platform/prompter.h"

#include <cerrno>
#include <optional>

namespace vantor {

namespace {

// A file written on another system may end its line with CR LF; neither byte belongs to the path.
std::string FirstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r' && line.size() < text.size())
        line.pop_back();
    return line;
}

} // namespace

std::string ReadLastProgramPath(const DataFiles& files)
{
    const std::string path = LastProgramFilePath(files.DataRoot);
    RemoveStaleTemporaries(path);
    int error = 0;
    if (const std::optional<std::string> text = ReadWholeFile(path, &error))
        return FirstLine(*text);
    // A file that exists but cannot be read is left alone: no program is reopened.
    if (error == ENOENT)
        WriteDataFileOrEnd(files, path, "", kDefaultCaption);
    return "";
}

bool WriteLastProgramPath(const DataFiles& files, const std::string& path)
{
    return WriteDataFileOrEnd(files, LastProgramFilePath(files.DataRoot), path, kDefaultCaption);
}

} // namespace vantor
