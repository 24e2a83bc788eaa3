// Time as the machine-control threads see it: a high-resolution counter, sleeps and filter waits.
#pragma once

#include <cstdint>

namespace vantor {

// The real clock follows std::chrono::steady_clock; the simulated one advances virtual time and
// steps the simulated machine whenever a thread sleeps or waits, so a test can play hours of
// machine time in milliseconds.
class Clock {
public:
    virtual ~Clock() = default;

    // Performance-counter ticks since an arbitrary start, and ticks per second.
    virtual std::int64_t Ticks() = 0;
    virtual std::int64_t Frequency() = 0;

    // Gives up the thread for about ms milliseconds (0 yields).
    virtual void SleepMs(int ms) = 0;

    // Returns no sooner than us microseconds later: the gap between the two reads of a filtered
    // input. Longer is harmless (the reads must merely not be closer), so it may sleep.
    virtual void FilterWaitMicroseconds(std::int64_t us) = 0;

    // Gives up the thread for about us microseconds, a sleep finer than SleepMs. A clock whose
    // sleeps cost wake-ups sleeps once; by default the whole milliseconds are slept and the rest
    // is waited as a filter wait.
    virtual void SleepMicroseconds(std::int64_t us)
    {
        SleepMs(static_cast<int>(us / 1000));
        FilterWaitMicroseconds(us % 1000);
    }
};

} // namespace vantor
