// Reading and writing FileName.ini.
#include "config/last_program_file.h"

#include "config/file_io.h"
#include "platform/prompter.h"
#include "platform/terminator.h"

#include <optional>

namespace vantor {

namespace {

void ReportCreationError(const DataFiles& files)
{
    files.Messages.Ask(kFileCreationError, kDefaultCaption, MessageIcon::Error, MessageButtons::Ok);
    files.ProcessEnd.EndProcess(0);
}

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
    if (const std::optional<std::string> text = ReadWholeFile(path))
        return FirstLine(*text);
    if (!WriteFileAtomically(path, ""))
        ReportCreationError(files);
    return "";
}

bool WriteLastProgramPath(const DataFiles& files, const std::string& path)
{
    if (WriteFileAtomically(LastProgramFilePath(files.DataRoot), path))
        return true;
    ReportCreationError(files);
    return false;
}

} // namespace vantor
