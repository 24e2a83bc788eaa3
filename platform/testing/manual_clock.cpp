// Manually advanced clock.
#include "platform/testing/manual_clock.h"

namespace vantor {

// Waits return at once: the two sleeps and the filter wait add their length to one shared atomic
// count and only then run the hook, which therefore already sees the new time.
std::int64_t ManualClock::Ticks()
{
    return ticks_.load();
}

std::int64_t ManualClock::Frequency()
{
    return 1'000'000;
}

void ManualClock::SleepMs(int ms)
{
    ++sleeps_;
    // Ticks are microseconds, so 5 ms adds 5000; widening first keeps the product out of int range
    // limits.
    ticks_ += std::int64_t{ms} * 1000;
    if (afterWait)
        afterWait();
}

void ManualClock::SleepMicroseconds(std::int64_t us)
{
    ++sleeps_;
    ticks_ += us;
    if (afterWait)
        afterWait();
}

void ManualClock::FilterWaitMicroseconds(std::int64_t us)
{
    busyWaited_ += us;
    ticks_ += us;
    if (afterWait)
        afterWait();
}

void ManualClock::AdvanceMicroseconds(std::int64_t us)
{
    ticks_ += us;
}

int ManualClock::Sleeps() const
{
    return sleeps_.load();
}

std::int64_t ManualClock::BusyWaitedMicroseconds() const
{
    return busyWaited_.load();
}

} // namespace vantor
