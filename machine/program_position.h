// The current position in program coordinates, as the status panel and the view's marker show it.
#pragma once

#include "machine/machine_state.h"

#include <cstdint>

namespace vantor {

struct ProgramPosition {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// Machine position − work origin + repositioning shift, per axis, with the wrapping arithmetic of
// the card's 32-bit counters. Each word is read once.
inline ProgramPosition ProgramPositionOf(const MachineState& s)
{
    const auto axis = [](std::int32_t machine, std::int32_t origin, std::int32_t shift) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(machine) - static_cast<std::uint32_t>(origin) +
                                         static_cast<std::uint32_t>(shift));
    };
    return {axis(s.MachinePosX.load(), s.WorkOriginX.load(), s.RepositionShiftX.load()),
            axis(s.MachinePosY.load(), s.WorkOriginY.load(), s.RepositionShiftY.load())};
}

} // namespace vantor
