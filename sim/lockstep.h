// Drives worker passes in turn with virtual time, on the calling thread: same result every run.
#pragma once

#include "sim/virtual_clock.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vantor {

// Each round calls every pass once, in the order added. Passes move time themselves by sleeping
// on the clock; a round in which none did moves it by 1 ms, so idle workers cannot stall a run.
class Lockstep {
public:
    explicit Lockstep(VirtualClock& clock) : clock_(clock) {}

    void Add(std::function<void()> pass) { passes_.push_back(std::move(pass)); }

    // Plays rounds until at least `ms` of virtual time has passed.
    void RunForMs(std::int64_t ms);
    // Plays rounds until `done` holds (checked before each round) or `timeoutMs` has passed;
    // tells which.
    bool RunUntil(const std::function<bool()>& done, std::int64_t timeoutMs);

private:
    void Round();

    VirtualClock& clock_;
    std::vector<std::function<void()>> passes_;
};

} // namespace vantor
