// Bounded whole-file reads of regular files on POSIX.
#include "platform/posix/regular_file_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {
namespace {

using Status = RegularFileRead::Status;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

// Reads into `buffer` until it is full or the file ends; the count read, or -1 with errno set.
ssize_t ReadFully(int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    RegularFileRead result;
    // O_NONBLOCK keeps the open of a pipe without writer from waiting forever; it means nothing
    // for the regular file that is then read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        result.error = errno;
        return result;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        result.status = Status::ReadFailed;
        result.error = errno;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.status = Status::NotRegularFile;
        return result;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > maxBytes) {
        result.status = Status::TooLarge;
        return result;
    }
    // The size is allocated once; a file that grows while it is read is read on, within the limit.
    result.content.resize(size);
    ssize_t got = ReadFully(file.get(), result.content.data(), size);
    std::size_t total = got < 0 ? 0 : static_cast<std::size_t>(got);
    char more[65536];
    while (got >= 0 && total == result.content.size()) {
        got = ReadFully(file.get(), more, sizeof more);
        if (got <= 0)
            break;
        if (total + static_cast<std::size_t>(got) > maxBytes) {
            result.status = Status::TooLarge;
            result.content = std::string();
            return result;
        }
        result.content.append(more, static_cast<std::size_t>(got));
        total = result.content.size();
    }
    if (got < 0) {
        result.error = errno;
        result.status = Status::ReadFailed;
        result.content = std::string();
        return result;
    }
    result.content.resize(total);
    result.status = Status::Read;
    return result;
}

} // namespace vantor
