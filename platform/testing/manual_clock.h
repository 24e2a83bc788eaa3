// A Clock for tests: time moves only when a thread sleeps or waits, or the test advances it.
#pragma once

#include "platform/clock.h"

#include <atomic>
#include <functional>

namespace vantor {

// Counts microseconds (frequency 1 000 000). An optional hook runs after every sleep or wait,
// which lets a test change what the card reports between two filtered reads.
class ManualClock : public Clock {
public:
    std::int64_t Ticks() override;
    std::int64_t Frequency() override;
    void SleepMs(int ms) override;
    void FilterWaitMicroseconds(std::int64_t us) override;
    void SleepMicroseconds(std::int64_t us) override;

    void AdvanceMicroseconds(std::int64_t us);
    int Sleeps() const;
    std::int64_t BusyWaitedMicroseconds() const;

    std::function<void()> afterWait;

private:
    std::atomic<std::int64_t> ticks_{0};
    std::atomic<int> sleeps_{0};
    std::atomic<std::int64_t> busyWaited_{0};
};

} // namespace vantor
