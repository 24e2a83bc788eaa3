// The operator's machine commands around homing and manual operation, with their refusals and
// questions; the operator window binds them to its menu items, buttons and keys.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantor {

class GoZeroRunner;
struct MachineContext;

// Homing of the enabled axes, after the pause check and, with both axes enabled, the
// operator's yes; a manual move still going is stopped first. False when nothing was started.
bool HomingCommand(MachineContext& machine, GoZeroRunner& homing);
// The photoelectric zero search; needs the sensor wired and homing enabled on both axes. A manual
// move still going is stopped first.
bool PhotoZeroCommand(MachineContext& machine, GoZeroRunner& homing);
// Makes the current point work X0 Y0 after the operator's yes.
bool ZeroWorkCommand(MachineContext& machine);

// The input box of the set-coordinate commands: shown with its title, it gives the typed text
// or nothing when cancelled.
using AskText = std::function<std::optional<std::string>(const std::string& title)>;
// Shown when the set-coordinate box's text is no usable coordinate.
inline constexpr const char* kBadCoordinate = "输入的坐标不正确!";

// Types the work coordinate (mm) of the current point on one axis (kAxisX or kAxisY). The text
// must be one number, finite, whose work origin fits the pulse range; otherwise kBadCoordinate is
// shown (caption "错误提示") and the work origin stays as it was.
void SetCoordinateCommand(MachineContext& machine, int axis, const AskText& ask);

// Moves to work X0 Y0, refused while a run is in progress or interrupted.
bool GoZeroCommand(MachineContext& machine, GoZeroRunner& homing);

enum class LoadingPointOutcome { Refused, Moved, OpenZeroPointDialog };
// Returns to the loading point, or asks for the zero-point dialog when it is not usable; refused
// while a run is in progress or interrupted. The caller redraws the view unless refused.
LoadingPointOutcome LoadingPointCommand(MachineContext& machine, GoZeroRunner& homing);

// Requests the manual panel; refused during an automatic run.
bool ManualOperationCommand(MachineContext& machine);
// Stops every move (and a homing request), ends the jog, and requests the main panel.
void BackCommand(MachineContext& machine, GoZeroRunner& homing);

} // namespace vantor
