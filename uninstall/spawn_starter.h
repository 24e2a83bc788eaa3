// posix_spawnp in a session of its own: the started program outlives the launcher.
#pragma once

#include "uninstall/removal.h"

namespace vantor::uninstall {

class SpawnStarter : public ProcessStarter {
public:
    bool Start(const std::vector<std::string>& argv) override;
};

} // namespace vantor::uninstall
