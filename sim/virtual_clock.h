// Virtual time: sleeping and busy-waiting advance the clock and play the simulated machine on.
#pragma once

#include "platform/clock.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vantor {

class SimulatedCard;

// Counts microseconds (frequency 1 000 000) from 0. Safe to share between threads: every
// advance is one step of the whole machine, taken under one lock, so each thread's sleep moves
// the common time on. Without a card it is a plain virtual clock.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(SimulatedCard* card = nullptr) : card_(card) {}

    std::int64_t Ticks() override;
    std::int64_t Frequency() override;
    void SleepMs(int ms) override;
    void FilterWaitMicroseconds(std::int64_t us) override;
    void SleepMicroseconds(std::int64_t us) override { Advance(us); }

    void Advance(std::int64_t us);
    std::int64_t NowUs() const { return nowUs_.load(); }

private:
    SimulatedCard* card_;
    std::mutex mutex_;
    std::atomic<std::int64_t> nowUs_{0};
};

} // namespace vantor
