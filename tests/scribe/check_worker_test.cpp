// The live check's worker: the newest text wins, and no older result arrives after a newer one.
#include "scribe/check_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vantor::scribe {
namespace {

struct Delivered {
    std::uint64_t generation;
    std::uint32_t holes;
};

// A program of `holes` holes: the delivered hole count tells which text was checked.
std::string ProgramOf(int holes) { return "G90\nG00 X10 Y10\nG01 X90 L" + std::to_string(holes) + "\nM02\n"; }

TEST(CheckWorker, OnlyTheNewestTextsResultArrivesLast)
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Delivered> delivered;
    {
        CheckWorker worker(CheckSettings{}, [&](std::uint64_t generation, CheckReport report) {
            std::lock_guard lock(mutex);
            delivered.push_back({generation, report.holes});
            arrived.notify_all();
        });
        for (int n = 1; n <= 20; ++n)
            worker.Submit(static_cast<std::uint64_t>(n), ProgramOf(n + 1), TextFormat{});
        std::unique_lock lock(mutex);
        // A guard against a hang, not a measure of speed.
        arrived.wait_for(lock, std::chrono::seconds(60),
                         [&] { return !delivered.empty() && delivered.back().generation == 20; });
    }
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.back().generation, 20u);
    EXPECT_EQ(delivered.back().holes, 21u);
    for (std::size_t i = 1; i < delivered.size(); ++i)
        EXPECT_LT(delivered[i - 1].generation, delivered[i].generation);
    for (const Delivered& d : delivered)
        EXPECT_EQ(d.holes, d.generation + 1) << "each result belongs to its own text";
}

// A long program's check is still running when the next text comes: its result is dropped.
TEST(CheckWorker, ResultOfATextOvertakenDuringItsCheckIsDropped)
{
    std::string longProgram = "G90\n";
    for (int i = 0; i < 100000; ++i)
        longProgram += "G00 X10 Y10\n";
    longProgram += "M02\n";
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::uint64_t> generations;
    {
        CheckWorker worker(CheckSettings{}, [&](std::uint64_t generation, CheckReport) {
            std::lock_guard lock(mutex);
            generations.push_back(generation);
            arrived.notify_all();
        });
        worker.Submit(1, longProgram, TextFormat{});
        worker.Submit(2, ProgramOf(3), TextFormat{});
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(60), [&] { return !generations.empty(); });
    }
    EXPECT_EQ(generations, std::vector<std::uint64_t>{2});
}

} // namespace
} // namespace vantor::scribe
