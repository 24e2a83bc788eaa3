// The real clock on std::chrono::steady_clock.
#include "platform/posix/steady_clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>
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

void SteadyClock::SleepMicroseconds(std::int64_t us)
{
    if (us <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// Sleeps to an absolute deadline on the clock that steady_clock reads. The monitor makes two
// such waits a pass a thousand times a second: spinning there kept a third of a core busy on an
// idle machine, while the sleep overshoots by tens of microseconds, which only widens the filter.
void SteadyClock::FilterWaitMicroseconds(std::int64_t us)
{
    if (us <= 0) {
        return;
    }
    const std::int64_t target = Ticks() + us * 1000;
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(target / 1'000'000'000);
    deadline.tv_nsec = static_cast<long>(target % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace vantor
