// The command-state refresh that does real work: the hold-to-run of the manual move buttons, the
// switching of the mode toolbar, and the open request left by the Open command.
#pragma once

#include "app/command_ids.h"

#include <optional>

namespace vantor {

struct MachineContext;

// The move buttons of the mode toolbar that the operator holds down (pressed and enabled).
struct HeldMoveButtons {
    bool Minus = false;      // 32781
    bool Plus = false;       // 32782
    bool FineMinus = false;  // 32788
    bool FinePlus = false;   // 32789
};

struct RefreshOutcome {
    std::optional<ModeToolbar> Toolbar;      // the form of the mode toolbar to load now
    std::optional<bool> MoveButtonsEnabled;  // nothing: leave them as they are
    bool OpenFileDialog = false;             // the Open command's request is to be served now
};

// Runs whenever the window refreshes its command states, with the toolbar form on show. Starts
// and stops manual moves, turns panel requests into the panel mode, and serves the open request:
// while a run is in progress it shows "程序正在运行!" instead of asking for a file.
RefreshOutcome RefreshCommandStates(MachineContext& machine, ModeToolbar shown, HeldMoveButtons held);

} // namespace vantor
