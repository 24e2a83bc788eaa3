// Whole-file reads and crash-safe whole-file writes: the data files, programs and converted output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// The bytes of the file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file's content so that a crash or power loss at any moment leaves either the old
// file or the new one, never a cut one: the text goes to a temporary file beside it, is flushed
// to disk, and the temporary file is renamed over the old one. False when any step fails; the
// old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Why a replacement failed: the step that failed ("create the temporary file", "write", "flush to
// disk", "close", "rename") and the errno it failed with.
struct FileWriteFailure {
    std::string step;
    int error = 0;
};

// WriteFileAtomically that says why it failed; nullopt when the file was replaced.
std::optional<FileWriteFailure> ReplaceFile(const std::string& path, std::string_view content);

// Copies one file over another with the same guarantee for the destination.
bool CopyFileAtomically(const std::string& from, const std::string& to);

} // namespace vantor
