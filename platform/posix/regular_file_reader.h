// Reads an input file whole, refusing what is not a regular file or is larger than the caller allows.
#pragma once

#include <cstddef>
#include <string>

namespace vantor {

enum class RegularFileStatus {
    Read,
    CannotOpen,      // `error` says why
    NotRegularFile,  // a folder, a device, a pipe or a socket
    TooLarge,        // larger than the limit, or grew past it while being read
    ReadFailed,      // `error` says why
};

// `Bytes` is a string type: std::string, or one with an allocator of its own.
template <typename Bytes>
struct BasicRegularFileRead {
    using Status = RegularFileStatus;

    Status status = Status::CannotOpen;
    int error = 0;
    Bytes content;  // the whole file when `status` is Read
};

using RegularFileRead = BasicRegularFileRead<std::string>;

// An open regular file within the limit, for the read below; anything else has its status set.
class RegularFileSource {
public:
    RegularFileSource(const std::string& path, std::size_t maxBytes);
    ~RegularFileSource();
    RegularFileSource(const RegularFileSource&) = delete;
    RegularFileSource& operator=(const RegularFileSource&) = delete;

    RegularFileStatus Status() const { return status_; }
    int Error() const { return error_; }
    std::size_t Size() const { return size_; }
    // Reads into `buffer` until it is full or the file ends: the count read, or -1 with Error set.
    std::ptrdiff_t ReadFully(char* buffer, std::size_t size);

private:
    int fd_ = -1;
    RegularFileStatus status_ = RegularFileStatus::CannotOpen;
    int error_ = 0;
    std::size_t size_ = 0;
};

// A device such as /dev/zero never ends and a pipe may never be written to, so only a regular
// file is read; the memory taken is the file's size, allocated once.
template <typename Bytes>
BasicRegularFileRead<Bytes> ReadRegularFileAs(const std::string& path, std::size_t maxBytes)
{
    BasicRegularFileRead<Bytes> result;
    RegularFileSource file(path, maxBytes);
    result.status = file.Status();
    result.error = file.Error();
    if (result.status != RegularFileStatus::Read)
        return result;
    // The size is allocated once; a file that grows while it is read is read on, within the limit.
    result.content.resize(file.Size());
    std::ptrdiff_t got = file.ReadFully(result.content.data(), file.Size());
    std::size_t total = got < 0 ? 0 : static_cast<std::size_t>(got);
    char more[65536];
    while (got >= 0 && total == result.content.size()) {
        got = file.ReadFully(more, sizeof more);
        if (got <= 0)
            break;
        if (total + static_cast<std::size_t>(got) > maxBytes) {
            result.status = RegularFileStatus::TooLarge;
            result.content = Bytes();
            return result;
        }
        result.content.append(more, static_cast<std::size_t>(got));
        total = result.content.size();
    }
    if (got < 0) {
        result.error = file.Error();
        result.status = RegularFileStatus::ReadFailed;
        result.content = Bytes();
        return result;
    }
    result.content.resize(total);
    return result;
}

inline RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    return ReadRegularFileAs<std::string>(path, maxBytes);
}

} // namespace vantor
