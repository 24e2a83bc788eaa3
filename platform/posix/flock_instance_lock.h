// The single-instance lock as an flock on a file in the runtime directory.
#pragma once

#include "platform/instance_lock.h"

#include <string>

namespace vantor {

// The lock file is "<runtime dir>/vantor-<name>.lock". The kernel drops the lock when the process
// ends, however it ends, so a crashed copy never blocks the next start.
class FlockInstanceLock : public InstanceLock {
public:
    // $XDG_RUNTIME_DIR when set, else /tmp.
    FlockInstanceLock();
    explicit FlockInstanceLock(std::string runtimeDir);
    ~FlockInstanceLock() override;

    FlockInstanceLock(const FlockInstanceLock&) = delete;
    FlockInstanceLock& operator=(const FlockInstanceLock&) = delete;

    bool TryAcquire(const std::string& name) override;
    void Release() override;

private:
    std::string runtimeDir_;
    int fd_ = -1;
};

} // namespace vantor
