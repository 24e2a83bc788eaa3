// Real-time mode of the simulated machine.
#include "sim/real_time_driver.h"

#include "sim/simulated_card.h"

#include <algorithm>

namespace vantor {

// Ties machine time to the steady clock as an origin plus the time since the start, while a thread
// advances the card by its lag. Start sets both values before the card and the thread get to use
// them.
void RealTimeDriver::Start()
{
    if (running_.exchange(true)) {
        return;
    }
    originUs_.store(card_.NowUs());
    start_ = std::chrono::steady_clock::now();
    card_.FollowTime(this);
    thread_ = std::thread([this] { Loop(); });
}

void RealTimeDriver::Stop()
{
    running_.store(false);
    // Without a started thread the card is left alone.
    if (thread_.joinable()) {
        thread_.join();
        card_.FollowTime(nullptr);
    }
}

std::int64_t RealTimeDriver::CallerTimeUs() const
{
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return originUs_.load() + std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

void RealTimeDriver::Loop()
{
    using std::chrono::milliseconds;
    // A stall (a debugger, a suspended process) is not played back as one huge jump.
    constexpr std::int64_t kLongestStepUs = 100000;
    while (running_.load()) {
        std::this_thread::sleep_for(card_.Still() ? milliseconds(20) : milliseconds(1));
        const std::int64_t behindUs = CallerTimeUs() - card_.NowUs();
        if (behindUs > kLongestStepUs) {
            // At 250000 us behind, the origin goes back by 150000, so the lag left is the 100000
            // that Advance is given below.
            originUs_ -= behindUs - kLongestStepUs;
        }
        card_.Advance(std::min(behindUs, kLongestStepUs));
    }
}

} // namespace vantor
