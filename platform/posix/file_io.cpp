// Data-file reads and atomic writes on POSIX.
#include "platform/posix/file_io.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit (ELOOP)

bool WriteAllAt(int fd, std::string_view content, off_t offset)
{
    while (!content.empty()) {
        const ssize_t written = ::pwrite(fd, content.data(), content.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& path)
{
    return path + ".tmp.";
}

// A name no other writer in this or another process uses at the same moment. Created with
// O_EXCL and mode 0666, so the umask gives it the permissions a plainly created file would get.
int CreateTemporaryBeside(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryPrefix(path) + std::to_string(::getpid()) + "." + std::to_string(sequence++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The replacement must look like the file it replaces: same owner and group (a shared file must
// stay writable by the next operator), same permission bits. Owner first: a change of owner may
// clear the set-id bits that the mode then restores. False when the owner or group cannot be
// given (only the superuser may give a file away).
bool TakeOwnerAndMode(int fd, const struct stat& old)
{
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0)
        return false;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// A folder that lets no new file in, while the file itself may still be writable.
bool FolderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The rename is only durable once the directory entry itself is on disk.
void SyncDirectory(const std::string& path)
{
    const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The fallback where no temporary file can take the file's place. The new text is written over
// the old from the start in one go and only then cut to its length, so a reader never meets an
// empty file; the inode, and with it owner, group, mode and links, stays as it was.
std::optional<FileWriteFailure> WriteInPlace(const std::string& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return FileWriteFailure{"write in place", errno};
    std::optional<FileWriteFailure> failure;
    if (!WriteAllAt(fd, content, 0) || ::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
        failure = FileWriteFailure{"write in place", errno};
    else if (::fsync(fd) != 0)
        failure = FileWriteFailure{"flush to disk", errno};
    if (::close(fd) != 0 && !failure)
        failure = FileWriteFailure{"close", errno};
    return failure;
}

std::optional<FileWriteFailure> WriteThroughTemporary(int fd, const std::string& temporary,
                                                      const std::string& path, std::string_view content)
{
    std::optional<FileWriteFailure> failure;
    if (!WriteAllAt(fd, content, 0))
        failure = FileWriteFailure{"write", errno};
    else if (::fsync(fd) != 0)
        failure = FileWriteFailure{"flush to disk", errno};
    if (::close(fd) != 0 && !failure)
        failure = FileWriteFailure{"close", errno};
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = FileWriteFailure{"rename", errno};
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncDirectory(path);
    return std::nullopt;
}

// "<pid>.<sequence>" with both parts decimal: the process that made the temporary file.
std::optional<pid_t> WriterOf(std::string_view suffix)
{
    const std::size_t dot = suffix.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == suffix.size() || dot > 9)
        return std::nullopt;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (i != dot && (suffix[i] < '0' || suffix[i] > '9'))
            return std::nullopt;
    }
    pid_t pid = 0;
    for (char c : suffix.substr(0, dot))
        pid = pid * 10 + (c - '0');
    return pid;
}

bool ProcessRuns(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, int* error)
{
    const auto fail = [&] {
        if (error != nullptr)
            *error = errno;
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail();
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int readError = errno;
            ::close(fd);
            errno = readError;
            return fail();
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (error != nullptr)
        *error = 0;
    return content;
}

std::string FollowSymlinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return current;
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    return current;
}

std::optional<FileWriteFailure> ReplaceFile(const std::string& path, std::string_view content)
{
    const std::string target = FollowSymlinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file the operator made read-only stays unwritable, as it would be when written in place.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return FileWriteFailure{"open for writing", EACCES};
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0) {
        const int error = errno;
        if (exists && FolderRefusesNewFiles(error))
            return WriteInPlace(target, content);
        return FileWriteFailure{"create the temporary file", error};
    }
    if (exists && !TakeOwnerAndMode(fd, old)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return WriteInPlace(target, content);
    }
    return WriteThroughTemporary(fd, temporary, target, content);
}

bool WriteFileAtomically(const std::string& path, std::string_view content)
{
    return !ReplaceFile(path, content).has_value();
}

bool CopyFileAtomically(const std::string& from, const std::string& to)
{
    const std::optional<std::string> content = ReadWholeFile(from);
    if (!content)
        return false;
    return WriteFileAtomically(to, *content);
}

std::size_t RemoveStaleTemporaries(const std::string& path)
{
    const std::string target = FollowSymlinks(path);
    const std::string prefix = TemporaryPrefix(NameOf(target));
    DIR* folder = ::opendir(DirectoryOf(target).c_str());
    if (folder == nullptr)
        return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix))
            continue;
        const std::optional<pid_t> writer = WriterOf(name.substr(prefix.size()));
        if (!writer || *writer == ::getpid() || ProcessRuns(*writer))
            continue;
        if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

} // namespace vantor
