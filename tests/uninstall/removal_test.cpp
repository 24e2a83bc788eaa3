// The uninstall launcher starts the package manager once, where the operator confirms, and
// never waits for it.
#include "uninstall/removal.h"
#include "uninstall/spawn_starter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::uninstall {
namespace {

class RecordingStarter : public ProcessStarter {
public:
    bool Start(const std::vector<std::string>& argv) override
    {
        started.push_back(argv);
        return false;  // a failed start changes nothing
    }
    std::vector<std::vector<std::string>> started;
};

TEST(UninstallLauncher, StartsThePackageManagerOnceForThePackage)
{
    RecordingStarter starter;
    StartRemoval(starter, "vantor");
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0],
              (std::vector<std::string>{"x-terminal-emulator", "-e", "sudo", "apt-get", "remove", "vantor"}));
}

TEST(UninstallLauncher, SpawnSaysWhetherTheProgramCouldBeStarted)
{
    SpawnStarter starter;
    EXPECT_TRUE(starter.Start({"true"}));
    EXPECT_FALSE(starter.Start({"/nonexistent/program"}));
    EXPECT_FALSE(starter.Start({}));
}

} // namespace
} // namespace vantor::uninstall
