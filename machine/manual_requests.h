// The values of ManualPanelMode and KeyRequest through which keys, commands and the window talk.
#pragma once

#include <cstdint>

namespace vantor::manual {

// ManualPanelMode.
inline constexpr std::int32_t kPanelMain = 0;
inline constexpr std::int32_t kPanelContinuous = 1;
inline constexpr std::int32_t kPanelStep = 2;
inline constexpr std::int32_t kPanelToContinuousPending = 3;  // F4 released on the continuous panel
inline constexpr std::int32_t kPanelToStepPending = 4;        // F4 released on the step panel

// KeyRequest.
inline constexpr std::int32_t kNoRequest = 0;
inline constexpr std::int32_t kLeaveManual = 1;
inline constexpr std::int32_t kEnterManual = 2;
inline constexpr std::int32_t kF2HeldContinuous = 3;
inline constexpr std::int32_t kF3HeldContinuous = 4;
inline constexpr std::int32_t kF2HeldStep = 5;
inline constexpr std::int32_t kF3HeldStep = 6;
inline constexpr std::int32_t kArrowHeld = 7;
inline constexpr std::int32_t kF2OnMainPanel = 10;
inline constexpr std::int32_t kF3OnMainPanel = 11;

} // namespace vantor::manual
