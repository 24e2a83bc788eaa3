// Virtual seconds of machine time the simulated machine plays per real second.
#include "machine/homing_launcher.h"
#include "machine/machine_context.h"
#include "machine/status_monitor.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/simulated_card.h"
#include "sim/worker_lockstep.h"

#include <benchmark/benchmark.h>

namespace vantor {
namespace {

constexpr std::int64_t kVirtualUsPerIteration = 1000000;

// Keeps both axes busy: a new line move across the table whenever the last one has ended.
void KeepBothAxesMoving(SimulatedCard& card, bool& outward)
{
    if ((card.GetAxisStatus(1) | card.GetAxisStatus(2)) & Card::kMoving) {
        return;
    }
    outward = !outward;
    card.LineMove(1, outward ? 90000 : 10000, 2, outward ? 70000 : 15000, 0, 30000, 120000);
}

void ReportRate(benchmark::State& state)
{
    state.counters["virtual_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kVirtualUsPerIteration / 1e6, benchmark::Counter::kIsRate);
}

// The machine alone, standing still: one step crosses the whole stretch.
void BM_SimulatedMachineIdle(benchmark::State& state)
{
    SimulatedCard card;
    for (auto _ : state) {
        card.Advance(kVirtualUsPerIteration);
    }
    ReportRate(state);
}
BENCHMARK(BM_SimulatedMachineIdle);

// The machine alone, both axes moving: steps of 1 ms.
void BM_SimulatedMachineBothAxesMoving(benchmark::State& state)
{
    SimulatedCard card;
    bool outward = false;
    for (auto _ : state) {
        for (std::int64_t us = 0; us < kVirtualUsPerIteration; us += 1000) {
            KeepBothAxesMoving(card, outward);
            card.Advance(1000);
        }
    }
    ReportRate(state);
}
BENCHMARK(BM_SimulatedMachineBothAxesMoving);

// The machine with the status monitor's passes on a worker timeline, as the rig plays it: every
// pass reads positions, filtered inputs and both axis statuses.
void PlayWithMonitor(benchmark::State& state, bool moving)
{
    SimulatedCard card;
    WorkerLockstep lockstep;
    card.FollowTime(&lockstep);
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine("", card, lockstep, prompter, counters, terminator);
    HomingRequestRecorder homing;
    CStsThread monitor(machine, homing);
    machine.State.MonitorOn.store(true);
    bool outward = false;
    lockstep.Add(
        [&] {
            if (moving) {
                KeepBothAxesMoving(card, outward);
            }
            monitor.Pass();
        },
        100);
    for (auto _ : state) {
        const std::int64_t end = lockstep.NowUs() + kVirtualUsPerIteration;
        while (lockstep.NowUs() < end) {
            lockstep.RunPass();
        }
    }
    card.FollowTime(nullptr);
    ReportRate(state);
}

void BM_MonitorInLockstepIdle(benchmark::State& state)
{
    PlayWithMonitor(state, false);
}
BENCHMARK(BM_MonitorInLockstepIdle);

void BM_MonitorInLockstepBothAxesMoving(benchmark::State& state)
{
    PlayWithMonitor(state, true);
}
BENCHMARK(BM_MonitorInLockstepBothAxesMoving);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
