// The HAL card's costs on a running rig (hal/with_rig.sh hal/config/sim_rig.hal build/bench/hal_card_budget):
// a command's round trip to its acknowledgement, and the reads the status monitor makes each pass.
// Counters: how far a point move ends from its target pulse, over many moves.
#include "hal/hal_card.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace vantor {
namespace {

HalCard& RigCard()
{
    static HalCard card;
    static const int ready = card.Init(nullptr);
    if (ready < 1)
        std::abort();  // no rig: nothing to measure
    return card;
}

// SetOutput is the lightest command: written, carried out in the next servo period, acknowledged.
void BM_CommandToAcknowledge(benchmark::State& state)
{
    HalCard& card = RigCard();
    std::uint32_t word = 0;
    for (auto _ : state)
        card.SetOutput((word++ & 1u) << 15, 0xFFFF);
}
BENCHMARK(BM_CommandToAcknowledge)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetPos(benchmark::State& state)
{
    HalCard& card = RigCard();
    for (auto _ : state)
        benchmark::DoNotOptimize(card.GetPos(1));
}
BENCHMARK(BM_GetPos);

void BM_GetInput(benchmark::State& state)
{
    HalCard& card = RigCard();
    for (auto _ : state)
        benchmark::DoNotOptimize(card.GetInput(0xFFFF));
}
BENCHMARK(BM_GetInput);

void BM_GetAxisStatus(benchmark::State& state)
{
    HalCard& card = RigCard();
    for (auto _ : state)
        benchmark::DoNotOptimize(card.GetAxisStatus(1));
}
BENCHMARK(BM_GetAxisStatus);

// Point moves of assorted lengths and speeds; the worst distance from the target pulse at rest.
void BM_PointMoveEnd(benchmark::State& state)
{
    HalCard& card = RigCard();
    std::int64_t worst = 0;
    std::int32_t target = 0;
    int move = 0;
    for (auto _ : state) {
        // Inside the rig's limits (±5000).
        target = (move % 2 == 0 ? 1 : -1) * (137 + 571 * (move % 7));
        card.TMove(1, 20000 + 7919.3 * (move % 5), 300000 + 1e5 * (move % 3), target);
        while (card.GetAxisStatus(1) & Card::kMoving)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        worst = std::max<std::int64_t>(worst, std::abs(card.GetPos(1) - target));
        ++move;
    }
    state.counters["worst_pulse_error"] = static_cast<double>(worst);
}
BENCHMARK(BM_PointMoveEnd)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
