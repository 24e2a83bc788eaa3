// The meanings an input port or an output port can be given, with the texts the operator sees.
#pragma once

#include <cstdint>
#include <string_view>

namespace vantor {

// In the order of MachineParams::InputMask.
enum class InputFunction : int {
    SyncSignal1,
    SyncSignal2,
    JogXPlus,
    JogXMinus,
    JogYPlus,
    JogYMinus,
    JogSpeed1,
    JogSpeed3,
    StartButton,
    PauseButton,
    ZeroWorkButton,
    SingleContinuous,
    PositionLock,
    LimitXPlus,
    LimitXMinus,
    LimitYPlus,
    LimitYMinus,
    OriginX,
    OriginY,
    HomeButton,
    Material1,
    Material2,
    UndefinedInput,
    PreciseZero,
    AutoSwitchInput,
    EmergencyStop,
    ZeroSearchButton,
    HoldDownClosed,
    HoldDownOpen,
    ClampClosed,
    ClampOpen,
    SpotDrill,
    DrillAtTop,
    DrillAtSlowPoint,
    DrillAtBottom,
    DrillRaiseButton,
    DrillLowerButton,
};
inline constexpr int kInputFunctionCount = 37;

// In the order of MachineParams::OutputMask.
enum class OutputFunction : int {
    DrillMotorOn,
    ClampClose,
    MachiningLamp,
    Drilling,
    AirBlow,
    SingleDrill,
    DrillStart,
    PauseLamp,
    MaterialAlarm,
    FastDown,
    FastUp,
    SlowDown,
    SlowUp,
    DrillPause,
    HoldDown,
    NoFunction,
};
inline constexpr int kOutputFunctionCount = 16;

// The label of an input function in the input settings list.
std::string_view InputFunctionLabel(InputFunction function);

// The text of an output meaning in the output meaning dialog; the two-digit prefix keeps that
// dialog's sorted lists in enumeration order.
std::string_view OutputFunctionText(OutputFunction function);

// The input mask of a port: 0 for port 0 (not wired), else the bit 1 << (port - 1), ports 1 to 32.
std::uint32_t InputPortMask(int port);

} // namespace vantor
