// Starts programs with posix_spawnp, no shell in between.
#pragma once

#include "platform/launcher.h"

namespace vantor {

// The started program runs in its own session so that it outlives this one; a small waiter
// thread collects its exit status so that it never lingers as a zombie.
class SpawnLauncher : public Launcher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDirectory = {}) override;
};

} // namespace vantor
