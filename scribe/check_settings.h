// The machine a live check loads programs for: the parameters the machine has on this computer.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"

#include <string>

namespace vantor::scribe {

struct CheckSettings {
    MachineParams params;
    AdvancedSettings advanced;
};

// SysData.ini and HighData.ini under `dataRoot`, read and never written; the defaults for a file
// that is missing or cannot be read, as vantor-cli check does.
CheckSettings ReadCheckSettings(const std::string& dataRoot);

} // namespace vantor::scribe
