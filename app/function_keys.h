// The program view's keys: arrows and pressed F2/F3 move the machine by hand, and the function keys
// map to their commands when released, by the panel on show.
#pragma once

namespace vantor {

struct MachineContext;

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

} // namespace vantor
