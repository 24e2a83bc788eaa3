// Ends the process with _Exit: no destructors, no atexit handlers, no orderly shutdown.
#pragma once

#include "platform/terminator.h"

namespace vantor {

class ExitTerminator : public Terminator {
public:
    [[noreturn]] void EndProcess(int exitCode) override;
};

} // namespace vantor
