// Refusing to run as a second copy: a lock held under a name for the life of the process.
#pragma once

#include <string>

namespace vantor {

class InstanceLock {
public:
    virtual ~InstanceLock() = default;

    // True when this object now holds the lock of `name`; false when another holder has it.
    virtual bool TryAcquire(const std::string& name) = 0;
    // Lets go of a held lock; harmless when none is held.
    virtual void Release() = 0;
};

} // namespace vantor
