// Ending the process at once, without the orderly shutdown, when the program cannot go on.
#pragma once

namespace vantor {

class Terminator {
public:
    virtual ~Terminator() = default;

    // The real one never returns. A test double records the call and returns, so every caller
    // must stop what it was doing right after calling this.
    virtual void EndProcess(int exitCode) = 0;
};

} // namespace vantor
