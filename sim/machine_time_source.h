// Where the simulated machine learns the time of whoever calls it, when that time is virtual.
#pragma once

#include <cstdint>

namespace vantor {

// A schedule of workers on their own virtual timelines tells the machine the caller's time, and
// the machine plays itself up to it before it answers. The machine never goes back in time.
class MachineTimeSource {
public:
    virtual ~MachineTimeSource() = default;
    virtual std::int64_t CallerTimeUs() const = 0;
};

} // namespace vantor
