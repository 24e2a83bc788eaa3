// Manual operation from the panel and the keyboard: jog primitives, hold-to-run, keys, increment
// moves, work coordinates of the current point, and the moves to work zero and the loading point.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantor {

class GoZeroRunner;
struct MachineContext;

// The move primitives, for the selected axis (kAxisX or kAxisY) in a direction (+1 or -1). Each
// clears MonitorOn around its card calls. A move is refused (false, nothing moves) when the axis
// is homed, its soft limits are on and it already stands beyond the limit in that direction.
bool StartContinuousMove(MachineContext& machine, int axis, int direction);
bool StartStepMove(MachineContext& machine, int axis, int direction);
// Decelerates both axes and ends the manual move (Jogging, the panel's jog, directions, Mode).
void StopManualMove(MachineContext& machine);

// Which panel buttons the operator holds down right now.
struct HeldButtons {
    bool negative = false;
    bool positive = false;
};

// Hold-to-run: the operator window calls these from its command-state refresh whenever it is
// idle, with the buttons of the panel on show; they start and stop the moves. The result is
// whether the panel's two move buttons are enabled, or nothing when it must stay as it is (pause
// or emergency stop active). Disabled buttons move nothing, and a move the buttons started ends
// when they become disabled or another axis is selected: the button that holds it is gone.
std::optional<bool> RefreshContinuousButtons(MachineContext& machine, HeldButtons held);
std::optional<bool> RefreshStepButtons(MachineContext& machine, HeldButtons held);

// The panel the window must show after a refresh or a move-kind switch.
enum class PanelChange { None, Main, Continuous, Step };
// Turns a pending enter or leave request (KeyRequest 2 or 1) into the panel mode. Leaving hides
// the move buttons, so a move they started stops.
PanelChange RefreshPanelRequest(MachineContext& machine);
// The move-kind command: continuous and step panels swap; a pending F4 request is taken first.
// The panel on show changes, so a move its buttons started stops.
PanelChange ToggleMoveKind(MachineContext& machine);

// Keys of the program view. All are ignored while homing runs.
enum class ArrowKey { Left, Right, Up, Down };
void ArrowKeyDown(MachineContext& machine, ArrowKey key);
void ArrowKeyUp(MachineContext& machine);
enum class FunctionKey { F2, F3, F4, F5, F6, F7, F8, F9 };
void FunctionKeyDown(MachineContext& machine, FunctionKey key);
// What a released function key asks the window to do beyond what it has set here.
enum class KeyCommand {
    None,
    Preview,
    AutomaticMachining,
    LoadingPoint,
    Homing,
    Pause,
    ZeroWork,
    ManualOperation,
    IncrementBox,
    ProgramEditing,
};
// F9 on a manual panel stops every move first, as the back command does, and then asks for the
// main panel.
KeyCommand FunctionKeyUp(MachineContext& machine, FunctionKey key);

// The increment box's text, confirmed: "X" or "Y" (either case) and a signed number, moved
// relative to the current position; the axis's jog direction follows the move. A bad text, a
// number that is not finite, or a target beyond the 32-bit pulse range shows "命令错误!" and
// moves nothing. Nothing moves while pause or emergency stop is steadily active.
enum class IncrementResult { Moved, Paused, BadText };
IncrementResult IncrementMove(MachineContext& machine, std::string_view text);

// The typed work coordinate (mm) becomes the current point's: the work origin of the axis moves.
// False, with the origin kept, when the value is not finite or the origin it gives lies beyond
// the 32-bit pulse range.
bool SetCurrentPointCoordinate(MachineContext& machine, int axis, double valueMm);
// The X-zero and Y-zero buttons: the current point becomes work 0 on that axis.
void ZeroAxisAtCurrentPoint(MachineContext& machine, int axis);

// Line move to the work origin at the machining speed; a running homing request is stopped first.
void MoveToWorkZero(MachineContext& machine, GoZeroRunner& homing);
// The move to the loading point, usable only with the loading point on, automatic positioning and
// both axes homed; otherwise the caller opens the zero-point dialog instead. Either way the caller
// redraws the view.
enum class LoadingPointResult { Moved, OpenZeroPointDialog };
LoadingPointResult MoveToLoadingPoint(MachineContext& machine, GoZeroRunner& homing);

} // namespace vantor
