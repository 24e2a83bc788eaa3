// What one save of the counters costs the thread that makes it: the per-hole save of the executor
// and the whole set, on the counter file in a temporary folder (the flush to disk runs on the
// store's own thread and is not part of it).
#include "config/counter_values.h"
#include "platform/posix/file_counter_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace vantor {
namespace {

class CounterFolder {
public:
    CounterFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~CounterFolder() { std::filesystem::remove_all(path_); }
    CounterStorePaths Paths() const { return {(path_ / "Vantor.counters").string(), ""}; }

private:
    std::filesystem::path path_;
};

void SaveGroup(benchmark::State& state, int group)
{
    CounterFolder folder;
    FileCounterStore store(folder.Paths());
    store.CreateKey();
    CounterValues values;
    values.TotalHoles = 100000;
    std::chrono::nanoseconds worst{0};
    for (auto _ : state) {
        ++values.HolesDrilled;
        values.MachinePosX = static_cast<std::int32_t>(values.HolesDrilled * 37);
        const auto start = std::chrono::steady_clock::now();
        WriteCounterValues(store, values, group);
        worst = std::max(worst, std::chrono::steady_clock::now() - start);
    }
    store.WaitUntilFlushed();
    // The slowest single save: what the executor may wait once in a while.
    state.counters["worst_us"] = static_cast<double>(worst.count()) / 1000.0;
}

// After each drilled hole, on the executor thread.
void BM_CounterSaveAfterEachHole(benchmark::State& state)
{
    SaveGroup(state, CountersProgress);
}
BENCHMARK(BM_CounterSaveAfterEachHole);

// The same at the pace of a fast machine, a hole every 20 ms: each save meets the flush of the
// one before on the store's thread, as it does in a run.
void BM_CounterSaveAfterEachHoleAtMachinePace(benchmark::State& state)
{
    CounterFolder folder;
    FileCounterStore store(folder.Paths());
    store.CreateKey();
    CounterValues values;
    std::chrono::nanoseconds worst{0};
    for (auto _ : state) {
        ++values.HolesDrilled;
        const auto start = std::chrono::steady_clock::now();
        WriteCounterValues(store, values, CountersProgress);
        const auto took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    store.WaitUntilFlushed();
    state.counters["worst_us"] = static_cast<double>(worst.count()) / 1000.0;
}
BENCHMARK(BM_CounterSaveAfterEachHoleAtMachinePace)->UseManualTime()->Iterations(200);

// Counters, time, positions and origins, as the document load and the shutdown save them.
void BM_CounterSaveOfEverything(benchmark::State& state)
{
    SaveGroup(state, CountersAll);
}
BENCHMARK(BM_CounterSaveOfEverything);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
