// posix_spawnp in a session of its own.
#include "uninstall/spawn_starter.h"

#include <spawn.h>

extern char** environ;

namespace vantor::uninstall {

bool SpawnStarter::Start(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, pointers[0], nullptr, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // Not waited for: the launcher ends at once and the system adopts the child.
    return result == 0;
}

} // namespace vantor::uninstall
