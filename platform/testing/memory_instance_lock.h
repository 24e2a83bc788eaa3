// An InstanceLock for tests: names held by the locks that share one registry object.
#pragma once

#include "platform/instance_lock.h"

#include <set>
#include <string>

namespace vantor {

class MemoryInstanceLock : public InstanceLock {
public:
    // Locks built on the same set see each other, like two processes on one machine.
    explicit MemoryInstanceLock(std::set<std::string>& heldNames) : held_(heldNames) {}
    ~MemoryInstanceLock() override { Release(); }

    bool TryAcquire(const std::string& name) override
    {
        if (!name_.empty())
            return true;
        if (!held_.insert(name).second)
            return false;
        name_ = name;
        return true;
    }

    void Release() override
    {
        if (name_.empty())
            return;
        held_.erase(name_);
        name_.clear();
    }

private:
    std::set<std::string>& held_;
    std::string name_;
};

} // namespace vantor
