// Real-time mode of the simulated machine.
#include "sim/real_time_driver.h"

#include "sim/simulated_card.h"

#include <algorithm>
#include <chrono>

namespace vantor {

void RealTimeDriver::Start()
{
    if (running_.exchange(true)) {
        return;
    }
    thread_ = std::thread([this] { Loop(); });
}

void RealTimeDriver::Stop()
{
    running_.store(false);
    if (thread_.joinable()) {
        thread_.join();
    }
}

void RealTimeDriver::Loop()
{
    using std::chrono::steady_clock;
    // A stall (a debugger, a suspended process) is not played back as one huge jump.
    constexpr std::int64_t kLongestStepUs = 100000;
    auto last = steady_clock::now();
    while (running_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = steady_clock::now();
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
        last = now;
        card_.Advance(std::min<std::int64_t>(us, kLongestStepUs));
    }
}

} // namespace vantor
