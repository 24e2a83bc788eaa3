// flock-based single-instance lock.
#include "platform/posix/flock_instance_lock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace vantor {

namespace {

// Holds a single-instance lock as an exclusive flock on a per-name file. The constructors only
// settle the directory; TryAcquire opens and locks the file. The descriptor kept in fd_ is the
// lock, until Release or the destructor gives it up.
std::string DefaultRuntimeDir()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return "/tmp";
    return runtime;
}

} // namespace

FlockInstanceLock::FlockInstanceLock() : runtimeDir_(DefaultRuntimeDir()) {}

FlockInstanceLock::FlockInstanceLock(std::string runtimeDir) : runtimeDir_(std::move(runtimeDir)) {}

FlockInstanceLock::~FlockInstanceLock()
{
    Release();
}

bool FlockInstanceLock::TryAcquire(const std::string& name)
{
    // A lock already held answers true whatever the name, so one object keeps one lock at a time.
    if (fd_ >= 0)
        return true;
    const std::string path = runtimeDir_ + "/vantor-" + name + ".lock";
    // O_NOFOLLOW: in a shared /tmp another user could plant a symbolic link under this name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FlockInstanceLock::Release()
{
    // Makes a second Release, such as the destructor's, do nothing.
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace vantor
