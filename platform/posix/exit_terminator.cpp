// Immediate process end.
#include "platform/posix/exit_terminator.h"

#include <cstdio>
#include <cstdlib>

namespace vantor {

void ExitTerminator::EndProcess(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace vantor
