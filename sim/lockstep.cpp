// Worker passes in lockstep with virtual time.
#include "sim/lockstep.h"

namespace vantor {

// Plays the passes round by round against an end time taken once from the virtual clock, which a
// round moves itself when no pass did.
void Lockstep::Round()
{
    const std::int64_t before = clock_.NowUs();
    for (const auto& pass : passes_) {
        pass();
    }
    if (clock_.NowUs() == before) {
        clock_.SleepMs(1);
    }
}

void Lockstep::RunForMs(std::int64_t ms)
{
    const std::int64_t end = clock_.NowUs() + ms * 1000;
    while (clock_.NowUs() < end) {
        Round();
    }
}

bool Lockstep::RunUntil(const std::function<bool()>& done, std::int64_t timeoutMs)
{
    const std::int64_t end = clock_.NowUs() + timeoutMs * 1000;
    while (!done()) {
        // The condition is asked before the time, so one met by the last round still counts after
        // the timeout.
        if (clock_.NowUs() >= end) {
            return false;
        }
        Round();
    }
    return true;
}

} // namespace vantor
