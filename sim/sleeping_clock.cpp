// The real clock of the simulated machine's workers.
#include "sim/sleeping_clock.h"

#include <chrono>
#include <thread>

namespace vantor {

// Reads steady_clock in nanoseconds, the unit that matches the header's frequency of
// 1'000'000'000, and turns every wait into a thread sleep. With zero or less, the two sleep calls
// give up the time slice, while the filter wait returns at once.
std::int64_t SleepingClock::Ticks()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

void SleepingClock::SleepMs(int ms)
{
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SleepingClock::SleepMicroseconds(std::int64_t us)
{
    if (us <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void SleepingClock::FilterWaitMicroseconds(std::int64_t us)
{
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

} // namespace vantor
