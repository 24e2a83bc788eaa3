// Reads an input file whole, refusing what is not a regular file or is larger than the caller allows.
#pragma once

#include <cstddef>
#include <string>

namespace vantor {

struct RegularFileRead {
    enum class Status {
        Read,
        CannotOpen,      // `error` says why
        NotRegularFile,  // a folder, a device, a pipe or a socket
        TooLarge,        // larger than the limit, or grew past it while being read
        ReadFailed,      // `error` says why
    };

    Status status = Status::CannotOpen;
    int error = 0;
    std::string content;  // the whole file when `status` is Read
};

// A device such as /dev/zero never ends and a pipe may never be written to, so only a regular
// file is read; the memory taken is the file's size, allocated once.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace vantor
