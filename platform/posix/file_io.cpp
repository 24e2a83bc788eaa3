// Data-file reads and atomic writes on POSIX.
#include "platform/posix/file_io.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vantor {

namespace {

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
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

// A name no other writer in this or another process uses at the same moment. Created with
// O_EXCL and mode 0666, so the umask gives it the permissions a plainly created file would get.
int CreateTemporaryBeside(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(sequence++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

std::optional<FileWriteFailure> ReplaceFile(const std::string& path, std::string_view content)
{
    // A file the operator made read-only stays unwritable, as it would be when written in place.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return FileWriteFailure{"open for writing", EACCES};
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0)
        return FileWriteFailure{"create the temporary file", errno};
    std::optional<FileWriteFailure> failure;
    if (!WriteAll(fd, content))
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

} // namespace vantor
