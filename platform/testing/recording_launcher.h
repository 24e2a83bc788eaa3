// A Launcher for tests: records what would have been started.
#pragma once

#include "platform/launcher.h"

#include <string>
#include <vector>

namespace vantor {

// Start appends a copy of its arguments to the launch list and returns the preset result, so a
// test can simulate a failed start and still see the attempt in the list.
struct LaunchRecord {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingDirectory;
};

class RecordingLauncher : public Launcher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDirectory = {}) override
    {
        launches.push_back({program, arguments, workingDirectory});
        return succeed;
    }

    std::vector<LaunchRecord> launches;
    bool succeed = true;
};

} // namespace vantor
