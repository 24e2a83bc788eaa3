// Saving the editor's text to its program file: all or nothing, the file staying the operator's.
#pragma once

#include "scribe/program_encoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantor::scribe {

// Encodes `text` as `format` says and replaces the file at `path` atomically (temporary file
// beside it, flushed to disk, renamed over it), keeping its owner, group and mode. Nullopt when
// saved; else the reason, for the operator, and the file is untouched.
std::optional<std::string> SaveProgram(const std::string& path, std::string_view text, const TextFormat& format);

} // namespace vantor::scribe
