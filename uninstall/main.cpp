// vantor-uninstall: starts the removal of the Vantor package and ends at once.
#include "uninstall/removal.h"
#include "uninstall/spawn_starter.h"

#include <cstdio>
#include <cstring>

#ifndef VANTOR_PACKAGE_NAME
#error "VANTOR_PACKAGE_NAME names the package to remove; the build sets it"
#endif

// The options --version and --about count only as the first argument and return before anything is
// started. Any other argument, or none, starts the removal, and the exit code is 0 on each path.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("1.0.0.1");
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--about") == 0) {
        std::puts("Torvane软件卸载\nUninstall 1.0 版");
        return 0;
    }
    vantor::uninstall::SpawnStarter starter;
    vantor::uninstall::StartRemoval(starter, VANTOR_PACKAGE_NAME);
    return 0;
}
