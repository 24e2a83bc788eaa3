// Machine time per real second of a run with every worker, as vantor-cli run --fast plays it.
#include "language/compiled_load.h"
#include "language/load_pipeline.h"
#include "machine/machine_io.h"
#include "machine/run_commands.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/sim_rig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>

namespace vantor {
namespace {

// `rows` rows of `columns` holes, 10 mm apart: every hole drilled continuously, rows joined by a move.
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

CompiledLoad CompileGrid(int rows, int columns, const MachineParams& params, Prompter& prompter)
{
    CConJud jud;
    RunSyntaxCheck(jud, GridProgram(rows, columns), prompter);
    return CompileLines(RunFrontEnd(jud.CheckedLines, prompter).canonicalLines, params, prompter);
}

// Plays the whole grid on the rig with every worker (machining clock, status monitor, executor,
// view) as the command line does: clamps closed by the operator, F4, passes in lockstep.
// range(0): rows of 100 holes; range(1): 1 to jump through quiet stretches as run --fast does.
void BM_RunWithEveryWorker(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool skip = state.range(1) != 0;
    const StandardMachine build = MakeStandardMachine();
    RecordingPrompter prompter;
    std::uint64_t passes = 0;
    std::int64_t machineUs = 0;
    double realSeconds = 0;
    double cpuSeconds = 0;
    std::uint32_t holes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MemoryCounterStore counters;
        counters.CreateKey();
        RecordingTerminator terminator;
        SimRig rig(build, RigTime::Virtual, prompter, counters, terminator);
        rig.Load(CompileGrid(rows, 100, rig.machine.Params, prompter));
        rig.machine.State.HomedX = true;
        rig.machine.State.HomedY = true;
        rig.SkipQuietStretches(skip);
        SetOutputBits(rig.machine, OutputFunctionMask(rig.machine.Params, OutputFunction::ClampClose));
        rig.PlayUntil([&] { return rig.card.ClampClosedNow(); }, 3000);
        state.ResumeTiming();

        const std::int64_t startUs = rig.NowUs();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        StartAutomaticMachining(rig.machine);
        const bool ended = rig.PlayUntilStopped(24LL * 3600 * 1000);
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        holes = rig.machine.State.HolesDrilled.load();
        if (!ended || holes != static_cast<std::uint32_t>(rows * 100) || rig.card.HolesInPlate() != holes)
            state.SkipWithError("the program did not run to its end");
        passes += rig.executorPasses;
        machineUs += rig.NowUs() - startUs;
        benchmark::DoNotOptimize(rig.machine.State.PartsDone.load());
    }
    const double runs = static_cast<double>(state.iterations());
    // Per real second, and per second of the processor (the machine may be shared).
    state.counters["machine_s_per_real_s"] = benchmark::Counter(static_cast<double>(machineUs) / 1e6 / realSeconds);
    state.counters["machine_s_per_cpu_s"] = benchmark::Counter(static_cast<double>(machineUs) / 1e6 / cpuSeconds);
    state.counters["machine_s_per_hole"] = benchmark::Counter(static_cast<double>(machineUs) / 1e6 / runs / holes);
    state.counters["executor_passes_per_hole"] = benchmark::Counter(static_cast<double>(passes) / runs / holes);
}
BENCHMARK(BM_RunWithEveryWorker)
    ->ArgNames({"rows", "skip"})
    ->Args({10, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
