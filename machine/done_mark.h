// Progress marks of a step, written by the executor while the view reads them.
#pragma once

#include "language/compiled_program.h"

#include <atomic>
#include <cstdint>

namespace vantor {

inline constexpr std::int8_t kStepPending = 0;
inline constexpr std::int8_t kStepDone = 2;

inline void SetDoneMark(CPunchPoint& step, std::int8_t mark)
{
    std::atomic_ref<std::int8_t>(step.DoneMark).store(mark);
}

inline std::int8_t DoneMarkOf(CPunchPoint& step)
{
    return std::atomic_ref<std::int8_t>(step.DoneMark).load();
}

} // namespace vantor
