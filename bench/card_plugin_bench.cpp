// What the card plugin interface adds to one card call: the same reads and a move command made
// on a card in the program, through a plain-C plugin, through a C++ plugin's adapter, and on the
// simulated machine called directly and as a plugin.
#include "machine/plugin/plugin_card.h"
#include "sim/simulated_card.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace vantor {
namespace {

// A card that does almost nothing, so that what is measured is the way to it.
class TrivialCard : public Card {
public:
    int Init(int*) override { return 1; }
    void SetOutmode(int, int) override {}
    void SetAxisMode(int, int, int) override {}
    void SetOutput(std::uint32_t word, std::uint32_t) override { outputs_ = word; }
    std::uint32_t GetInput(std::uint32_t levels) override { return outputs_ ^ levels; }
    std::uint32_t GetAxisStatus(int) override { return 0; }
    std::int32_t GetPos(int axis) override { return pos_[axis & 1]; }
    std::int32_t GetHPos(int) override { return 0; }
    void SetPos(int axis, std::int32_t position) override { pos_[axis & 1] = position; }
    void TMove(int axis, double, double, std::int32_t target) override { pos_[axis & 1] = target; }
    void VMove(int, double, double, int) override {}
    void HMove(int, double, double) override {}
    void LineMove(int, std::int32_t, int, std::int32_t, double, double, double) override {}
    void ChangeSpeed(int, double, double) override {}
    void DecelStop(int) override {}
    void SuddenStop(int) override {}

private:
    std::uint32_t outputs_ = 0;
    std::int32_t pos_[2] = {};
};

enum Path { InProgram, CPlugin, AdapterPlugin, SimDirect, SimPlugin };

std::string AddressOf(Card& card)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(&card));
    return text;
}

// The card the benchmark calls, and what keeps it alive.
struct Subject {
    TrivialCard trivial;
    std::unique_ptr<SimulatedCard> sim;
    std::unique_ptr<PluginCard> plugin;
    Card* card = nullptr;
};

bool Prepare(Subject& s, Path path, benchmark::State& state)
{
    switch (path) {
    case InProgram: s.card = &s.trivial; break;
    case CPlugin: s.plugin = std::make_unique<PluginCard>(VANTOR_BENCH_C_PLUGIN, ""); break;
    case AdapterPlugin:
        s.plugin = std::make_unique<PluginCard>(VANTOR_BENCH_ADAPTER_PLUGIN, AddressOf(s.trivial));
        break;
    case SimDirect: s.card = (s.sim = std::make_unique<SimulatedCard>()).get(); break;
    case SimPlugin: s.plugin = std::make_unique<PluginCard>(VANTOR_BENCH_SIM_PLUGIN, "/nonexistent"); break;
    }
    if (s.plugin)
        s.card = s.plugin.get();
    int info = 0;
    if (s.card->Init(&info) <= 0) {
        state.SkipWithError("the card did not initialise");
        return false;
    }
    return true;
}

void BM_GetPos(benchmark::State& state, Path path)
{
    Subject s;
    if (!Prepare(s, path, state))
        return;
    int axis = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.card->GetPos(axis));
        axis = 3 - axis;
    }
}

void BM_GetInput(benchmark::State& state, Path path)
{
    Subject s;
    if (!Prepare(s, path, state))
        return;
    std::uint32_t levels = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.card->GetInput(++levels));
}

// A command with five arguments, three of them doubles, on a card whose axes never move far.
void BM_TMove(benchmark::State& state, Path path)
{
    Subject s;
    if (!Prepare(s, path, state))
        return;
    std::int32_t target = 0;
    for (auto _ : state)
        s.card->TMove(1, 20000.0, 100000.0, (++target) & 0xFF);
}

#define VANTOR_EACH_PATH(bm)                                   \
    BENCHMARK_CAPTURE(bm, in_program, InProgram);              \
    BENCHMARK_CAPTURE(bm, c_plugin, CPlugin);                  \
    BENCHMARK_CAPTURE(bm, cpp_plugin_adapter, AdapterPlugin);  \
    BENCHMARK_CAPTURE(bm, sim_direct, SimDirect);              \
    BENCHMARK_CAPTURE(bm, sim_plugin, SimPlugin)

VANTOR_EACH_PATH(BM_GetPos);
VANTOR_EACH_PATH(BM_GetInput);
VANTOR_EACH_PATH(BM_TMove);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
