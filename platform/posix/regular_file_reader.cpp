// Bounded whole-file reads of regular files on POSIX.
#include "platform/posix/regular_file_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

RegularFileSource::RegularFileSource(const std::string& path, std::size_t maxBytes)
{
    // O_NONBLOCK keeps the open of a pipe without writer from waiting forever; it means nothing
    // for the regular file that is then read.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        status_ = RegularFileStatus::ReadFailed;
        error_ = errno;
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        status_ = RegularFileStatus::NotRegularFile;
        return;
    }
    size_ = static_cast<std::size_t>(status.st_size);
    status_ = size_ > maxBytes ? RegularFileStatus::TooLarge : RegularFileStatus::Read;
}

RegularFileSource::~RegularFileSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::ptrdiff_t RegularFileSource::ReadFully(char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd_, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error_ = errno;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(done);
}

} // namespace vantor
