// The production counters, positions and work origins as the counter store keeps them.
#pragma once

#include <cstdint>

namespace vantor {

class CounterStore;

// Which values a save writes. Any other number opens and closes the key and writes nothing.
enum CounterGroup : int {
    CountersAll = 0,       // counters, time, positions, origins and repositioning shifts
    CountersProgress = 1,  // after each hole: holes drilled, positions, origins and shifts
    CountersG25 = 2,       // the return-to-start position and origin
};

// Every value is one 32-bit word in the store; positions and origins are signed pulse counts.
struct CounterValues {
    std::uint32_t HolesDrilled = 0;
    std::uint32_t TotalHoles = 0;
    std::uint32_t PartsDone = 0;
    std::uint32_t PartsTarget = 0;
    std::uint32_t PartLimitOn = 0;
    std::uint32_t TotalTimeMs = 0;
    std::int32_t MachinePosX = 0;
    std::int32_t MachinePosY = 0;
    std::int32_t WorkOriginX = 0;
    std::int32_t WorkOriginY = 0;
    std::int32_t G25PosX = 0;
    std::int32_t G25PosY = 0;
    std::int32_t G25OriginX = 0;
    std::int32_t G25OriginY = 0;
    // How far the repositionings of the run in progress have moved the clamps along the plate,
    // pulses: kept with the progress so that a run resumed after a power cycle still drills the
    // rest of the plate at its shifted places.
    std::int32_t RepositionShiftX = 0;
    std::int32_t RepositionShiftY = 0;
};

// Writes the group's values in their fixed order. Nothing is written when the key does not
// exist: it is never created here.
void WriteCounterValues(CounterStore& store, const CounterValues& values, int group);

// Reads every value present into `values`; a missing value leaves its field as it was. False, with
// nothing read, when the key does not exist.
bool ReadCounterValues(CounterStore& store, CounterValues& values);

} // namespace vantor
