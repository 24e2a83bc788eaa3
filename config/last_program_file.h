// FileName.ini: the path of the program opened last, to reopen it after a restart.
#pragma once

#include "config/data_files.h"

#include <string>

namespace vantor {

// The file's first line without its line break. A file that does not exist is created empty and
// gives ""; when even that fails, shows the creation error and ends the process. A file that
// exists but cannot be read gives "" and is left as it is.
std::string ReadLastProgramPath(const DataFiles& files);

// Writes the path as it is, without a line break; "" means nothing to reopen. When the file
// cannot be written, shows the creation error and ends the process; returns false in case the
// terminator lets it return.
bool WriteLastProgramPath(const DataFiles& files, const std::string& path);

} // namespace vantor
