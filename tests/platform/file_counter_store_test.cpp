// The counter file: values that survive their key and the program, a damaged block, the counters
// QSettings kept before, and kills at random moments.
#include "platform/posix/counter_record.h"
#include "platform/posix/file_counter_store.h"
#include "platform/posix/file_io.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vantor {
namespace {

namespace fs = std::filesystem;

// dir must stay declared before paths: members are initialised in that order, and paths is built
// from dir. The folder named in both paths is not made here, so a store has to make it itself.
struct StoreFixture {
    TempDir dir;
    CounterStorePaths paths{(dir.Path() / "数控钻孔软件" / "Vantor.counters").string(),
                            (dir.Path() / "数控钻孔软件" / "Vantor.conf").string()};

    // Opens a new store on each call, as a restarted program would, so the answer comes from the
    // file and not from the memory of an earlier store. A missing key and a missing value both
    // give nullopt.
    std::optional<std::uint32_t> ReadBack(const std::string& name) const
    {
        FileCounterStore store(paths);
        const auto key = store.OpenExisting();
        return key ? key->Read(name) : std::nullopt;
    }
};

// The writes land when key closes at the end of this function. A failed ASSERT_NE returns from
// here only; the calling test goes on.
void Save(FileCounterStore& store, const std::map<std::string, std::uint32_t>& values)
{
    const auto key = store.OpenExisting();
    ASSERT_NE(key, nullptr);
    for (const auto& [name, value] : values)
        key->Write(name, value);
}

TEST(FileCounterStore, TheKeyExistsOnceCreatedAndValuesOutliveTheProgram)
{
    StoreFixture f;
    {
        FileCounterStore store(f.paths);
        EXPECT_EQ(store.OpenExisting(), nullptr);
        EXPECT_FALSE(fs::exists(f.paths.Store)) << "looking does not create";
        store.CreateKey();
        // The last two values have the top bit set, so a detour through a signed or narrower type
        // would show.
        Save(store, {{"总钻孔数", 1234}, {"--", 1234}, {"axisActposX", 0xFFFFFFFF}, {"GJY", 0x80000000}});
        const auto key = store.OpenExisting();
        EXPECT_EQ(key->Read("总钻孔数"), 1234u);
    }
    // The mask keeps the nine rwx bits, so a set-group-id bit inherited from the parent folder
    // does not upset the comparison with 0700.
    EXPECT_EQ(fs::status(fs::path(f.paths.Store).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // The file has its full length of two blocks after a single save.
    EXPECT_EQ(fs::file_size(f.paths.Store), 2 * kCounterRecordSize);
    EXPECT_EQ(f.ReadBack("总钻孔数"), 1234u);
    EXPECT_EQ(f.ReadBack("--"), 1234u);
    EXPECT_EQ(f.ReadBack("axisActposX"), 0xFFFFFFFFu);
    EXPECT_EQ(f.ReadBack("GJY"), 0x80000000u);
    EXPECT_EQ(f.ReadBack("已钻孔数"), std::nullopt);
}

TEST(FileCounterStore, AKeysWritesLandTogetherWhenItCloses)
{
    StoreFixture f;
    FileCounterStore store(f.paths);
    store.CreateKey();
    // writer stays open to the end of the test, so its write is still pending when the second key
    // below reads.
    const auto writer = store.OpenExisting();
    writer->Write("已钻孔数", 5);
    EXPECT_EQ(writer->Read("已钻孔数"), 5u) << "the key sees its own writes";
    EXPECT_EQ(store.OpenExisting()->Read("已钻孔数"), std::nullopt) << "others only once it closes";
}

// A save writes the block that does not hold the state last flushed; a power cut in the middle of
// it damages that block only, and the store falls back to the flushed one: the state before.
TEST(FileCounterStore, ADamagedNewestBlockFallsBackToTheSaveBeforeIt)
{
    StoreFixture f;
    {
        FileCounterStore store(f.paths);
        store.CreateKey();
        Save(store, {{"已钻孔数", 1}});
        // The waits fix which block each save takes. With 1 flushed, save 2 takes the other block;
        // with 2 flushed, save 3 overwrites the block of 1 and leaves 2 whole. Without the second
        // wait, 1 might still be the last flushed state and save 3 would overwrite 2.
        store.WaitUntilFlushed();
        Save(store, {{"已钻孔数", 2}});
        store.WaitUntilFlushed();
        Save(store, {{"已钻孔数", 3}, {"GJX", 30}});
    }
    EXPECT_EQ(f.ReadBack("已钻孔数"), 3u);
    const std::string file = ReadWholeFile(f.paths.Store).value();
    const auto first = DecodeCounterRecord(std::string_view(file).substr(0, kCounterRecordSize));
    const auto second = DecodeCounterRecord(std::string_view(file).substr(kCounterRecordSize));
    ASSERT_TRUE(first && second);
    // The higher sequence marks the newer block; its place in the file says nothing about its age.
    const std::size_t newest = first->Sequence > second->Sequence ? 0 : 1;
    EXPECT_EQ((newest == 0 ? first : second)->Values.at("已钻孔数"), 3u);
    EXPECT_EQ((newest == 0 ? second : first)->Values.at("已钻孔数"), 2u) << "the state before is kept whole";

    // Opening for both reading and writing keeps the content; an output-only stream would empty
    // the file and take the good block with it.
    std::fstream torn(f.paths.Store, std::ios::in | std::ios::out | std::ios::binary);
    torn.seekp(static_cast<std::streamoff>(newest * kCounterRecordSize + 30));
    torn.write("\x7f\x7f\x7f", 3);
    torn.close();

    EXPECT_EQ(f.ReadBack("已钻孔数"), 2u);
    // GJX came only with the damaged save. Finding it here would mean that values of two saves
    // were mixed.
    EXPECT_EQ(f.ReadBack("GJX"), std::nullopt);
}

TEST(FileCounterStore, CountersQSettingsKeptCarryOverOnceAndItsFileIsLeftAlone)
{
    StoreFixture f;
    fs::create_directories(fs::path(f.paths.Legacy).parent_path());
    const std::string legacy = "[General]\n--=21\n%U5DF2%U94BB%U5B54%U6570=17\naxisActposX=-5000\n";
    std::ofstream(f.paths.Legacy) << legacy;

    // No CreateKey comes first: the old file alone is enough for the key to exist. This first look
    // also writes the new store, from which the following ones read.
    EXPECT_EQ(f.ReadBack("已钻孔数"), 17u);
    EXPECT_EQ(f.ReadBack("--"), 21u);
    EXPECT_EQ(f.ReadBack("axisActposX"), 0xFFFFEC78u);
    EXPECT_TRUE(fs::exists(f.paths.Store));

    // A different value goes into the old file, so that a second import would show as 99 instead
    // of 21.
    std::ofstream(f.paths.Legacy) << "[General]\n--=99\n";
    {
        FileCounterStore store(f.paths);
        Save(store, {{"已钻孔数", 18}});
    }
    EXPECT_EQ(f.ReadBack("--"), 21u) << "QSettings' file is read only once";
    EXPECT_EQ(f.ReadBack("已钻孔数"), 18u);
    EXPECT_EQ(ReadWholeFile(f.paths.Legacy), "[General]\n--=99\n");
}

TEST(FileCounterStore, WhereNoFolderCanBeMadeThereIsNoKeyAndNothingFails)
{
    // A plain file in the middle of the path stops the folder from being made even for the
    // superuser, whom permissions would not hold back.
    TempDir dir;
    std::ofstream(dir.Path() / "file") << "a file where the folder would go";
    FileCounterStore store({(dir.Path() / "file" / "sub" / "Vantor.counters").string(), ""});
    store.CreateKey();
    EXPECT_EQ(store.OpenExisting(), nullptr);
    // With nothing to flush, the wait must still return; a hang here would be the failure.
    store.WaitUntilFlushed();
}

// The operator interface and the executor save from their own threads while the store's thread
// flushes; every save lands and the last of each is what a restart finds.
TEST(FileCounterStoreThreaded, SavesFromTwoThreadsWhileFlushingAllLand)
{
    StoreFixture f;
    {
        FileCounterStore store(f.paths);
        store.CreateKey();
        // Keys of the two threads are open at the same time. If closing one wrote back everything
        // it saw on opening, it would undo what the other thread had saved meanwhile, and a final
        // value could fall short of 300 or 600.
        const auto saveMany = [&](const std::string& name) {
            for (std::uint32_t value = 1; value <= 300; ++value) {
                const auto key = store.OpenExisting();
                key->Write(name, value);
                key->Write(name + "-twice", value * 2);
            }
        };
        std::thread ui(saveMany, "总时长");
        std::thread executor(saveMany, "已钻孔数");
        ui.join();
        executor.join();
        store.WaitUntilFlushed();
    }
    EXPECT_EQ(f.ReadBack("总时长"), 300u);
    EXPECT_EQ(f.ReadBack("总时长-twice"), 600u);
    EXPECT_EQ(f.ReadBack("已钻孔数"), 300u);
    EXPECT_EQ(f.ReadBack("已钻孔数-twice"), 600u);
}

// The child saves 已钻孔数 = 1, 2, 3 … with the machine position beside it, and reports each value
// once its save has returned; it is killed at a random moment. The store must then hold the last
// reported value or the one whose save was under way, with its position, and open at once.
TEST(FileCounterStoreUnderKill, EveryKillLeavesTheLastSavedValueOrTheOneInFlightAndNothingStalls)
{
    StoreFixture f;
    {
        // The key has to exist before the first child looks for it, or the child exits with 3. The
        // store is closed again before fork, which copies only the calling thread and would leave
        // the child a store without its flushing thread.
        FileCounterStore store(f.paths);
        store.CreateKey();
    }
    // The fixed seed repeats the delays from run to run; where in a save the kill falls still
    // varies with scheduling.
    std::mt19937 random(20240611);
    std::uint32_t saved = 0;
    int kills = 0;
    int killedMidRun = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (; kills < 60 && std::chrono::steady_clock::now() < deadline; ++kills) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const std::uint32_t from = saved + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns into the test: it loops until it is killed or leaves by _exit,
        // which skips the destructors of the objects copied from the parent.
        if (child == 0) {
            ::close(reports[0]);
            FileCounterStore store(f.paths);
            for (std::uint32_t value = from;; ++value) {
                {
                    // The inner block closes the key, and so completes the save, before the value
                    // is reported below.
                    const auto key = store.OpenExisting();
                    if (!key)
                        ::_exit(3);
                    key->Write("已钻孔数", value);
                    key->Write("axisActposX", value * 7);
                }
                // A write this small reaches a pipe in one piece, so the parent never reads half a
                // value.
                if (::write(reports[1], &value, sizeof value) != sizeof value)
                    ::_exit(4);
            }
        }
        ::close(reports[1]);
        // One kill in four comes while the child is still opening the store; the others while it
        // saves, up to 10 ms after its first save.
        std::uint32_t reported = saved;
        const bool whileOpening = kills % 4 == 3;
        if (!whileOpening) {
            // Blocks until the first save of this child has been reported, so the delay below
            // starts from there.
            ASSERT_EQ(::read(reports[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (whileOpening ? 3000 : 10000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        // Collects what the child reported before it died. The loop ends only because the parent
        // has closed its own writing end; otherwise read would wait forever.
        for (std::uint32_t value = 0; ::read(reports[0], &value, sizeof value) == sizeof value;)
            reported = value;
        ::close(reports[0]);
        killedMidRun += reported > saved ? 1 : 0;

        const auto opening = std::chrono::steady_clock::now();
        {
            FileCounterStore store(f.paths);
            const auto key = store.OpenExisting();
            ASSERT_NE(key, nullptr);
            const std::optional<std::uint32_t> value = key->Read("已钻孔数");
            ASSERT_TRUE(value.has_value());
            // If 57 was the last report, the kill came either before save 58 took effect, leaving
            // 57, or after it but before its report, leaving 58.
            EXPECT_TRUE(*value == reported || *value == reported + 1)
                << "kill " << kills << ": reported " << reported << ", found " << *value;
            EXPECT_EQ(key->Read("axisActposX"), *value * 7) << "a save lands whole";
            // The next child continues from the value found, not from the one reported, so the
            // numbers keep rising across kills.
            saved = *value;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - opening, std::chrono::seconds(1)) << "kill " << kills;
    }
    EXPECT_GE(kills, 20);
    // Three kills in four wait for a report and so count for certain: of 60 kills at least 45,
    // where 30 are asked for.
    EXPECT_GE(killedMidRun, kills / 2) << "most kills come while the child is saving";
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(f.paths.Store).parent_path()), {}), 1)
        << "nothing but the counter file is left";
}

} // namespace
} // namespace vantor
