// Which commands are enabled and checked, as the window refreshes them from the machine state.
#pragma once

#include "app/command_ids.h"
#include "app/status_snapshot.h"

#include <optional>

namespace vantor {

struct MachineParams;

// Nothing in a field: the refresh leaves that part of the command as it is.
struct CommandState {
    std::optional<bool> Enabled;
    std::optional<bool> Checked;
    bool operator==(const CommandState&) const = default;
};

// The refresh rule of one command. The manual move buttons are refreshed by the hold-to-run
// logic instead (they start and stop moves), so they get nothing here. Commands this program has
// no handler for are disabled, as the framework disables an unhandled command.
CommandState CommandStateOf(CommandId command, const StatusSnapshot& snap, const MachineParams& params,
                            bool parameterLock);

} // namespace vantor
