// The real clock: std::chrono::steady_clock counted in nanoseconds.
#pragma once

#include "platform/clock.h"

namespace vantor {

class SteadyClock : public Clock {
public:
    std::int64_t Ticks() override;
    std::int64_t Frequency() override;
    void SleepMs(int ms) override;
    void FilterWaitMicroseconds(std::int64_t us) override;
    void SleepMicroseconds(std::int64_t us) override;
};

} // namespace vantor
