// Real-time mode: the simulated machine plays on as the wall clock runs.
#pragma once

#include "sim/machine_time_source.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace vantor {

class SimulatedCard;

// Every card call first plays the machine up to the wall clock, so a command takes effect at the
// moment it was given. The thread only keeps the machine going between calls: every millisecond
// while something moves, every 20 ms while the machine stands still, which is what an idle
// operator window costs.
class RealTimeDriver : public MachineTimeSource {
public:
    explicit RealTimeDriver(SimulatedCard& card) : card_(card) {}
    ~RealTimeDriver() override { Stop(); }
    RealTimeDriver(const RealTimeDriver&) = delete;
    RealTimeDriver& operator=(const RealTimeDriver&) = delete;

    void Start();
    void Stop();  // ends the thread through its flag and joins it
    bool Running() const { return running_.load(); }

    std::int64_t CallerTimeUs() const override;

private:
    void Loop();

    SimulatedCard& card_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::atomic<std::int64_t> originUs_{0};  // moved back after a stall, read by every caller
    std::chrono::steady_clock::time_point start_;
};

} // namespace vantor
