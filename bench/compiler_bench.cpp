// Speed and memory of the compiler and of a whole program load, from file bytes to machine steps.
#include "../tests/app/offline_document.h"

#include "language/compiler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace vantor {
namespace {

// The peak resident size is a process-wide high-water mark; resetting it before each benchmark
// makes the figure that benchmark's own (Linux: writing 5 to clear_refs resets VmHWM).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// One part of an operator's program: a tool change, points, rows, arcs, a small matrix and the
// machine actions around them; every statement on its own line.
std::string DrillingBlock(int k)
{
    const int x = (k * 37) % 900;
    const int y = (k * 53) % 500;
    const std::string sx = std::to_string(x);
    const std::string sy = std::to_string(y);
    return "T" + std::to_string(1 + k % 4) + " D" + std::to_string(4 + k % 6) + "\n"
           "G00 X" + sx + " Y" + sy + " M80\n"
           "G01 X" + std::to_string(x + 60) + " Y" + sy + " L7\n"
           "G00 X" + sx + " Y" + std::to_string(y + 20) + "\n"
           "G01 X" + std::to_string(x + 60) + " Y" + std::to_string(y + 20) + " S7.5\n"
           "G02 I10 A120 L5\n"
           "G00 X" + sx + " Y" + std::to_string(y + 40) + "\n"
           "M60 U40 V20 L5 K3\n"
           "G04 P200\n"
           "G06 P9\n"
           "G07 P9\n"
           "M10\n"
           "M11\n";
}

// About `lines` source lines (13 a block).
std::string DrillingProgram(int lines)
{
    std::string text = "%X1200Y800\n";
    for (int k = 0; (k + 1) * 13 < lines - 2; ++k)
        text += DrillingBlock(k);
    text += "G25\nM02\n";
    return text;
}

void LoadAndReport(benchmark::State& state, const std::string& bytes, std::int64_t sourceLines)
{
    ResetPeakMemory();
    OfflineMachine offline;
    std::size_t steps = 0;
    std::size_t bytesUsed = 0;
    for (auto _ : state) {
        CMardekDoc doc(offline.machine, offline.files);
        doc.Load(bytes, std::nullopt);
        steps = doc.Program.Size();
        bytesUsed = doc.Program.BytesUsed();
        benchmark::DoNotOptimize(doc.Program.Last());
    }
    if (!offline.prompter.Messages().empty())
        state.SkipWithError(offline.prompter.Messages().front().text.c_str());
    const auto holes = static_cast<double>(offline.machine.State.TotalHoles.load());
    state.SetItemsProcessed(state.iterations() * sourceLines);
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(sourceLines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["holes_per_s"] = benchmark::Counter(holes, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["holes"] = holes;
    state.counters["bytes_per_step"] = steps == 0 ? 0.0 : static_cast<double>(bytesUsed) / static_cast<double>(steps);
    state.counters["peak_MiB"] = PeakMiB();
}

// The whole load (split, check, parse, structure, expansion, compile, finish) of 100,000 lines.
void BM_LoadDrillingProgram100k(benchmark::State& state)
{
    const std::string bytes = DrillingProgram(100'000);
    LoadAndReport(state, bytes, 100'000);
}
BENCHMARK(BM_LoadDrillingProgram100k)->Unit(benchmark::kMillisecond);

// The program bench/generate_moves_program.sh writes: 99,000 moves, half rapids to a point, half
// drilling lines of two holes, every coordinate with three decimals.
std::string MovesProgram(int moves)
{
    std::string text = "%X0Y0\r\nT1 D5\r\nG90\r\n";
    char line[64];
    for (int i = 0; i < moves; ++i) {
        const double x = (i % 600) * 0.5;
        const double y = (i / 600) % 600 * 0.5 + 0.25;
        const char* format = i % 2 == 0 ? "G00 X%.3f Y%.3f\r\n" : "G01 X%.3f Y%.3f L2\r\n";
        text.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, format, x, y)));
    }
    return text + "M30\r\n";
}

void BM_LoadMovesProgram99k(benchmark::State& state)
{
    const std::string bytes = MovesProgram(99'000);
    LoadAndReport(state, bytes, 99'004);
}
BENCHMARK(BM_LoadMovesProgram99k)->Unit(benchmark::kMillisecond);

// One G60 matrix of 1000 × 1000 holes, loaded from its file bytes.
void BM_LoadMillionHoleMatrix(benchmark::State& state)
{
    LoadAndReport(state, "T1 D5\nG00 X10 Y10\nG60 U999 V999 L1000 K1000\nM02\n", 4);
}
BENCHMARK(BM_LoadMillionHoleMatrix)->Unit(benchmark::kMillisecond);

// The compiler alone on the matrix's canonical line, and the finishing pass.
void BM_CompileMillionHoleMatrix(benchmark::State& state)
{
    ResetPeakMemory();
    MachineParams params;
    RecordingPrompter prompter;
    std::size_t steps = 0;
    std::size_t bytesUsed = 0;
    for (auto _ : state) {
        CompiledProgram program;
        ToolTable tools{CTArray{1, kRoundTool, 5.0, 5.0, 5.0, 0.0}};
        CompilerState compilerState;
        ProgramValues values;
        ProgramCompiler compiler(CompilerContext{params, prompter, program, tools, compilerState, values});
        compiler.CompileStatement(
            "G60 X10.000000 Y10.000000 U999.000000 V999.000000 L1000 K1000 A0.000000 B1.570796 R0.000000 I0 J0", 3);
        benchmark::DoNotOptimize(compiler.FinishProgram());
        steps = program.Size();
        bytesUsed = program.BytesUsed();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(steps));
    state.counters["holes_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["bytes_per_step"] = static_cast<double>(bytesUsed) / static_cast<double>(steps);
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_CompileMillionHoleMatrix)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
