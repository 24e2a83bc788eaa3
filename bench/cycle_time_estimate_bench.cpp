// The cycle-time estimate of a large program: a 100,000-hole plate must be estimated in under 200 ms.
#include "app/cycle_time_estimate.h"
#include "app/machine_timings.h"
#include "sim/standard_machine.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace vantor {
namespace {

// A matrix of holes 400 columns wide, 8 mm apart along a row (drilled continuously) and 12 mm
// between rows, with a dwell and a program stop every 10,000 holes.
CompiledProgram HolePlate(std::int64_t holes)
{
    CompiledProgram program;
    program.ReserveMore(static_cast<std::size_t>(holes + holes / 5000));
    for (std::int64_t i = 0; i < holes; ++i) {
        CPunchPoint step;
        step.X = static_cast<std::int32_t>(1000 + (i % 400) * 800);
        step.Y = static_cast<std::int32_t>(1000 + (i / 400) * 1200);
        step.Drill = 1;
        step.StopAfter = i % 400 == 399 ? 1 : 0;
        program.Append(step);
        if (i % 10000 == 9999) {
            CPunchPoint pause = step;
            pause.Drill = 0;
            pause.Param = i % 20000 == 19999 ? -1 : 500;
            program.Append(pause);
        }
    }
    return program;
}

void BM_EstimateHolePlate(benchmark::State& state)
{
    const CompiledProgram program = HolePlate(state.range(0));
    const StandardMachine build = MakeStandardMachine();
    const MachineTimings timings = TimingsOf(build.sim);
    const EstimateStart start;
    for (auto _ : state) {
        const CycleTimeEstimate estimate = EstimateCycleTime(program, build.params, build.advanced, timings, start);
        benchmark::DoNotOptimize(estimate.totalMs);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EstimateHolePlate)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with the time of every step kept, as the window asks for its time remaining.
void BM_EstimateHolePlatePerStep(benchmark::State& state)
{
    const CompiledProgram program = HolePlate(state.range(0));
    const StandardMachine build = MakeStandardMachine();
    const MachineTimings timings = TimingsOf(build.sim);
    const EstimateStart start;
    for (auto _ : state) {
        const CycleTimeEstimate estimate =
            EstimateCycleTime(program, build.params, build.advanced, timings, start, true);
        benchmark::DoNotOptimize(estimate.stepDoneMs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EstimateHolePlatePerStep)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
