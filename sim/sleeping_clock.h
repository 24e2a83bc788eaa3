// The real clock for the program's workers on the simulated machine in real time.
#pragma once

#include "platform/clock.h"

namespace vantor {

// std::chrono::steady_clock, except that a busy wait sleeps: the simulated machine moves in
// steps of about a millisecond, so spinning through a filter wait would see nothing a sleep does
// not, and a run waiting for an input would keep a core busy for nothing.
class SleepingClock : public Clock {
public:
    std::int64_t Ticks() override;
    std::int64_t Frequency() override { return 1'000'000'000; }
    void SleepMs(int ms) override;
    void FilterWaitMicroseconds(std::int64_t us) override;
    void SleepMicroseconds(std::int64_t us) override;
};

} // namespace vantor
