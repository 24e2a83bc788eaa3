// What vantor-uninstall starts: the system's package manager, in a terminal where the operator
// sees what will be removed and confirms it.
#pragma once

#include <string>
#include <vector>

namespace vantor::uninstall {

// Starts a program detached, its arguments passed as they are (no shell); false when it could not
// be started. The uninstall launcher shares no code with the control program, so it has its own.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool Start(const std::vector<std::string>& argv) = 0;
};

// The command that removes `package`: the desktop's terminal running the package manager, which
// lists what it will remove and asks before it removes anything.
std::vector<std::string> RemovalCommand(const std::string& package);

// Starts the removal once and returns at once; the result is not examined (the package manager
// reports its own failures).
void StartRemoval(ProcessStarter& starter, const std::string& package);

} // namespace vantor::uninstall
