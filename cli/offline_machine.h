// The machine a vantor-cli command loads programs for: its parameters, no card, no counters.
#pragma once

#include "config/data_files.h"
#include "machine/machine_context.h"
#include "machine/offline_card.h"
#include "platform/detached_counter_store.h"
#include "platform/posix/exit_terminator.h"
#include "platform/posix/steady_clock.h"
#include "platform/prompter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

class OfflineMachine {
public:
    explicit OfflineMachine(Prompter& prompter);

    MachineContext& Context() { return context_; }
    const DataFiles& Files() const { return files_; }

private:
    OfflineCard card_;
    SteadyClock clock_;
    DetachedCounterStore counters_;
    ExitTerminator terminator_;
    DataFiles files_;
    MachineContext context_;
};

// Parameters as the machine has them: SysData.ini under the data root when it exists (read, never
// created), else the defaults. A scale field the file holds but that cannot scale its axis keeps
// its default, with a line on standard error. A file that is missing, cannot be read, or ends or
// breaks off before its last field is named in one line on standard error: the defaults fill in.
void LoadOfflineParams(MachineParams& params, const std::string& dataRoot);

// The fields of the record that reading `text` leaves at the values of `defaults`.
std::vector<std::string> FieldsNotInSysData(std::string_view text, const MachineParams& defaults);

// Applies "FIELD=VALUE" to the record; FIELD is a field name of the record ("MaxChainStep",
// "XPulsesPerRev", "InputMask[3]" …). The value must be a whole number for integer fields and a
// number for real ones, with nothing after it, and the pulses per revolution and screw leads must
// still scale their axes (finite, above zero). False, with the reason in `error`, when not.
bool ApplyParamSetting(MachineParams& params, std::string_view setting, std::string& error);

// Splits "--set FIELD=VALUE" options (anywhere in the arguments) from the other arguments and
// applies them. False, after printing the reason, on a malformed option.
bool TakeParamSettings(const std::vector<std::string_view>& args, MachineParams& params,
                       std::vector<std::string_view>& rest);

} // namespace vantor::cli
