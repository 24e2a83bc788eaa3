// Real-time mode: a thread that plays the simulated machine on as the wall clock runs.
#pragma once

#include <atomic>
#include <thread>

namespace vantor {

class SimulatedCard;

// Every millisecond or so the thread advances the machine by the real time that has passed, so
// the operator program, running on the real clock, meets a machine that moves in real time.
class RealTimeDriver {
public:
    explicit RealTimeDriver(SimulatedCard& card) : card_(card) {}
    ~RealTimeDriver() { Stop(); }
    RealTimeDriver(const RealTimeDriver&) = delete;
    RealTimeDriver& operator=(const RealTimeDriver&) = delete;

    void Start();
    void Stop();  // ends the thread through its flag and joins it
    bool Running() const { return running_.load(); }

private:
    void Loop();

    SimulatedCard& card_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

} // namespace vantor
