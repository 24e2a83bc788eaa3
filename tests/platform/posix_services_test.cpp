/*
 * Exercises the POSIX services against the real system: a lock file contended for by two holders,
 * programs started with their arguments and folder, a nanosecond clock, and a file replacement
 * that names its failed step. The tests share no state; those that need files work in a temporary
 * folder of their own. Started programs run on their own, so two launcher tests poll for the file
 * they create.
 */
#include "platform/posix/file_io.h"
#include "platform/posix/flock_instance_lock.h"
#include "platform/posix/spawn_launcher.h"
#include "platform/posix/steady_clock.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace vantor {
namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    TempDir dir;
    FlockInstanceLock first(dir.Path().string());
    FlockInstanceLock second(dir.Path().string());

    EXPECT_TRUE(first.TryAcquire("InstanceExist"));
    // Asking again while already holding the lock succeeds.
    EXPECT_TRUE(first.TryAcquire("InstanceExist"));
    // Both holders live in one process, so a lock owned by the process, as fcntl's record locks
    // are, would let the second one in.
    EXPECT_FALSE(second.TryAcquire("InstanceExist"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "vantor-InstanceExist.lock"));

    // One release is enough after two successful calls; acquisitions are not counted.
    first.Release();
    EXPECT_TRUE(second.TryAcquire("InstanceExist"));
}

TEST(InstanceLock, LockEndsWithItsHolder)
{
    TempDir dir;
    {
        FlockInstanceLock first(dir.Path().string());
        ASSERT_TRUE(first.TryAcquire("InstanceExist"));
    }
    FlockInstanceLock second(dir.Path().string());
    EXPECT_TRUE(second.TryAcquire("InstanceExist"));
}

TEST(InstanceLock, MissingRuntimeDirectoryRefuses)
{
    FlockInstanceLock lock("/nonexistent/vantor-runtime");
    EXPECT_FALSE(lock.TryAcquire("InstanceExist"));
}

TEST(Launcher, ArgumentsReachTheProgramUninterpreted)
{
    TempDir dir;
    // A shell would split this name and run the second command.
    const std::string name = (dir.Path() / "a b; touch injected").string();
    SpawnLauncher launcher;

    ASSERT_TRUE(launcher.Start("touch", {name}));

    // Start does not wait for the program to finish. The loop allows it 500 times 10 ms, about 5
    // seconds, and stops as soon as the file appears.
    for (int i = 0; i < 500 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(name));
    // Through a shell, "touch injected" would have run in the working directory, and the first
    // command would have made a file named "a".
    EXPECT_FALSE(std::filesystem::exists("injected"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a"));
}

TEST(Launcher, ProgramStartsInTheGivenFolder)
{
    TempDir dir;
    SpawnLauncher launcher;
    // A relative name lands in the working directory the program was started in.
    ASSERT_TRUE(launcher.Start("touch", {"started-here"}, dir.Path().string()));
    const auto created = dir.Path() / "started-here";
    for (int i = 0; i < 500 && !std::filesystem::exists(created); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(created));
}

TEST(Launcher, MissingProgramIsReported)
{
    SpawnLauncher launcher;
    EXPECT_FALSE(launcher.Start("/nonexistent/editor", {}));
}

TEST(SteadyClock, BusyWaitLastsAtLeastTheAskedTime)
{
    SteadyClock clock;
    ASSERT_EQ(clock.Frequency(), 1'000'000'000);
    const std::int64_t start = clock.Ticks();
    clock.BusyWaitMicroseconds(500);
    // At 1,000,000,000 ticks a second, 500 microseconds are 500,000 ticks. There is no upper
    // limit, since the scheduler may stretch the wait.
    EXPECT_GE(clock.Ticks() - start, 500'000);
}

TEST(ReplaceFile, SaysWhichStepFailedAndLeavesTheOldFile)
{
    TempDir dir;
    const std::string missingFolder = (dir.Path() / "missing" / "a.cnc").string();
    const std::optional<FileWriteFailure> noFolder = ReplaceFile(missingFolder, "G00X1Y1\n");
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_EQ(noFolder->step, "create the temporary file");
    EXPECT_EQ(noFolder->error, ENOENT);

    const std::string path = (dir.Path() / "b.cnc").string();
    ASSERT_FALSE(ReplaceFile(path, "old").has_value());
    EXPECT_EQ(ReadWholeFile(path), "old");
    ASSERT_FALSE(ReplaceFile(path, "new").has_value());
    EXPECT_EQ(ReadWholeFile(path), "new");
    // The single entry is b.cnc, so the failed save above did not create the missing folder
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file is left beside it";
}

} // namespace
} // namespace vantor
