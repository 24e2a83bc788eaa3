// What vantor-uninstall starts.
#include "uninstall/removal.h"

namespace vantor::uninstall {

// Builds the removal argument list and passes it to the caller's starter.
std::vector<std::string> RemovalCommand(const std::string& package)
{
    // sudo follows -e so its password prompt has a terminal.
    return {"x-terminal-emulator", "-e", "sudo", "apt-get", "remove", package};
}

void StartRemoval(ProcessStarter& starter, const std::string& package)
{
    starter.Start(RemovalCommand(package));
}

} // namespace vantor::uninstall
