// What HalCard and the realtime component vantor_card agree on: operation codes and pin names.
// The component (vantor_card.comp) repeats the operation codes; both sides must change together.
#pragma once

#include <cstdint>

namespace vantor::hal {

enum class Op : std::int32_t {
    Nop = 0,
    SetOutmode = 1,
    SetAxisMode = 2,
    SetOutput = 3,
    SetPos = 4,
    TMove = 5,
    VMove = 6,
    HMove = 7,
    LineMove = 8,
    ChangeSpeed = 9,
    DecelStop = 10,
    SuddenStop = 11,
};

// The component's instance name: its pins are "vantor-card.<pin>".
inline constexpr const char* kCardComponent = "vantor-card";

} // namespace vantor::hal
