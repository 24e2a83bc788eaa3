// Reads a part-program file into the numbered source lines of the checker.
#pragma once

#include "language/program_text.h"

#include <string>
#include <string_view>

namespace vantor {

// Splits program bytes into lines numbered from 0. A line ends at LF; a CR right before the LF
// belongs to the line end, so a Windows file reads the same as a Linux one. A last line without
// LF is still a line; an empty text gives no lines.
LineList SplitProgramLines(std::string_view bytes);

// Reads the whole file as bytes. False when it cannot be opened or read; `bytes` is then empty.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// Replaces `lines` with the file's numbered lines. False (and `lines` left empty) when the file
// cannot be read.
bool ReadProgramFile(const std::string& path, LineList& lines);

} // namespace vantor
