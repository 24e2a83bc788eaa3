// Virtual time.
#include "sim/virtual_clock.h"

#include "sim/simulated_card.h"

namespace vantor {

// Keeps one microsecond count that all waits move through Advance, which under a single lock plays
// the card on first and raises the count after; zero or less changes nothing.
std::int64_t VirtualClock::Ticks()
{
    return nowUs_.load();
}

std::int64_t VirtualClock::Frequency()
{
    return 1000000;
}

void VirtualClock::SleepMs(int ms)
{
    if (ms > 0) {
        Advance(static_cast<std::int64_t>(ms) * 1000);
    }
}

void VirtualClock::FilterWaitMicroseconds(std::int64_t us)
{
    Advance(us);
}

void VirtualClock::Advance(std::int64_t us)
{
    if (us <= 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (card_ != nullptr) {
        card_->Advance(us);
    }
    nowUs_.fetch_add(us);
}

} // namespace vantor
