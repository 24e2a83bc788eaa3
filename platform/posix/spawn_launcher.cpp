// posix_spawnp launcher.
#include "platform/posix/spawn_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Launches a program directly, handing it this process's environment. Start builds the argument
// array, spawns, and returns without waiting for the program to end.
extern char** environ;

namespace vantor {

bool SpawnLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory)
{
    std::vector<char*> argv;
    // Two extra slots: the program name in front and the null pointer that ends the array. The
    // entries point into the caller's strings, which outlive the spawn call.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The spawn call returns its error number instead of setting errno.
    if (result != 0)
        return false;

    // pid is captured by value because the detached thread may outlive this call.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace vantor
