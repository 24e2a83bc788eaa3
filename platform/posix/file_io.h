// Whole-file reads and crash-safe whole-file writes: the data files, programs and converted output.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// The bytes of the file, or nullopt when it cannot be opened or read. `error`, when given,
// receives the errno of the failure: ENOENT only when the file (or a folder on its path) does
// not exist, which callers tell apart from a file that exists but cannot be read (EIO, EACCES …).
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);

// Replaces the file's content so that a crash or power loss at any moment leaves either the old
// file or the new one, never a cut one: the text goes to a temporary file beside it, is flushed
// to disk, and the temporary file is renamed over the old one. The file stays the operator's:
// a symbolic link is followed and its target replaced (the link stays a link), and the new file
// gets the old one's owner, group and permission bits. Where that cannot be done with a rename
// (the folder is read-only while the file is writable, or the owner cannot be kept), the file is
// rewritten in place instead: one write from its start, then cut to length and flushed, so it
// never passes through an empty state. False when any step fails; the old file is then untouched
// and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Why a replacement failed: the step that failed ("open for writing", "create the temporary
// file", "write", "flush to disk", "close", "rename", "write in place") and the errno it failed
// with.
struct FileWriteFailure {
    std::string step;
    int error = 0;
};

// WriteFileAtomically that says why it failed; nullopt when the file was replaced.
std::optional<FileWriteFailure> ReplaceFile(const std::string& path, std::string_view content);

// Copies one file over another with the same guarantee for the destination.
bool CopyFileAtomically(const std::string& from, const std::string& to);

// The temporary files a replacement of `path` makes are named path + ".tmp.<pid>.<sequence>".
// Removes those left beside the file (or beside the target of its link) by a process that no
// longer runs, as a kill during a save leaves them. Returns how many were removed.
std::size_t RemoveStaleTemporaries(const std::string& path);

// The file a path finally names once every symbolic link on its last component is followed; the
// path itself when it is no link. A dangling link gives the path its target would have.
std::string FollowSymlinks(const std::string& path);

} // namespace vantor
