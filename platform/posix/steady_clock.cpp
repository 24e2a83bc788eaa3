// The real clock on std::chrono::steady_clock.
#include "platform/posix/steady_clock.h"

#include <chrono>
#include <thread>

namespace vantor {

std::int64_t SteadyClock::Ticks()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

std::int64_t SteadyClock::Frequency()
{
    return 1'000'000'000;
}

void SteadyClock::SleepMs(int ms)
{
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Spins instead of sleeping: the filter waits are a few hundred microseconds, far below what a
// sleep can promise.
void SteadyClock::BusyWaitMicroseconds(std::int64_t us)
{
    const std::int64_t target = Ticks() + Frequency() * us / 1'000'000;
    while (Ticks() < target) {
    }
}

} // namespace vantor
