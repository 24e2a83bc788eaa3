// vantor-cli run --card hal in a build without LinuxCNC's HAL.
#include "cli/commands.h"
#include "cli/hal_run.h"

#include <cstdio>

namespace vantor::cli {

int RunOnHal(const RunOptions&)
{
    std::fputs("vantor-cli run: this vantor-cli was built without the HAL card\n", stderr);
    return kExitUsage;
}

} // namespace vantor::cli
