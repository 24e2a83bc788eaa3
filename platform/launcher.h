// Starting another program, detached, with its arguments passed as they are (no shell).
#pragma once

#include <string>
#include <vector>

namespace vantor {

class Launcher {
public:
    virtual ~Launcher() = default;

    // Returns once the program was started, true, or could not be, false. The caller does not
    // wait for it and the program's arguments are never interpreted by a shell. The program runs
    // in `workingDirectory`, or in the caller's when it is empty.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingDirectory = {}) = 0;
};

} // namespace vantor
