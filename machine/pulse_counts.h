// Pulse counts in the 32-bit arithmetic of the card's counters: sums and differences wrap as the
// counters themselves do, never overflowing a signed int.
#pragma once

#include <cstdint>

namespace vantor {

inline std::int32_t AddPulses(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t SubtractPulses(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace vantor
