// Sets of upper-case address letters as bit masks, for tests run on every character of a line.
#pragma once

#include <cstdint>
#include <string_view>

namespace vantor {

// Bit k set: the letter 'A' + k is in `letters` (upper-case letters only).
constexpr std::uint32_t LetterMask(std::string_view letters)
{
    std::uint32_t mask = 0;
    for (const char letter : letters)
        mask |= std::uint32_t{1} << (letter - 'A');
    return mask;
}

} // namespace vantor
