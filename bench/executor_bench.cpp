// The executor playing a 10,000-hole program on the simulated machine in virtual time.
#include "language/compiled_load.h"
#include "language/load_pipeline.h"
#include "machine/run_commands.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/sim_rig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace vantor {
namespace {

// 100 rows of 100 holes, 10 mm apart: every hole drilled continuously, rows joined by a move.
LineList GridProgram(int rows, int columns)
{
    LineList lines;
    char text[64];
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            std::snprintf(text, sizeof text, "G0X%dY%dM80", 10 + 10 * column, 10 + 10 * row);
            lines.emplace_back(static_cast<std::int32_t>(lines.size()), text);
        }
    }
    return lines;
}

CompiledLoad CompileGrid(const MachineParams& params, Prompter& prompter)
{
    CConJud jud;
    RunSyntaxCheck(jud, GridProgram(100, 100), prompter);
    return CompileLines(RunFrontEnd(jud.CheckedLines, prompter).canonicalLines, params, prompter);
}

void BM_ExecutorTenThousandHoles(benchmark::State& state)
{
    const StandardMachine build = MakeStandardMachine();
    RecordingPrompter prompter;
    std::uint64_t passes = 0;
    std::int64_t machineUs = 0;
    double realSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MemoryCounterStore counters;
        counters.CreateKey();
        RecordingTerminator terminator;
        SimRig rig(build, RigTime::Virtual, prompter, counters, terminator);
        rig.Load(CompileGrid(rig.machine.Params, prompter));
        rig.machine.State.HomedX = true;
        rig.machine.State.HomedY = true;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        StartAutomaticMachining(rig.machine);
        const bool ended = rig.PlayUntilStopped(24LL * 3600 * 1000);
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ended || rig.machine.State.HolesDrilled.load() != 10000)
            state.SkipWithError("the program did not run to its end");
        passes += rig.executorPasses;
        machineUs += rig.NowUs();
        benchmark::DoNotOptimize(rig.machine.State.PartsDone.load());
    }
    state.counters["passes_per_s"] = benchmark::Counter(static_cast<double>(passes) / realSeconds);
    state.counters["machine_s_per_run"] =
        benchmark::Counter(static_cast<double>(machineUs) / 1e6 / static_cast<double>(state.iterations()));
    state.counters["machine_s_per_real_s"] = benchmark::Counter(static_cast<double>(machineUs) / 1e6 / realSeconds);
}
BENCHMARK(BM_ExecutorTenThousandHoles)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
