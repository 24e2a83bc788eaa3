// vantor-cli run --card hal: the program played in real time on a machine driven through HAL.
#pragma once

#include "cli/run_options.h"

namespace vantor::cli {

// Runs on the HAL card (the rig of hal/config must be up); returns the exit code.
int RunOnHal(const RunOptions& options);

} // namespace vantor::cli
