// Speed and memory of the load's front end: file split, syntax check, parse, structure, expansion.
#include "language/load_pipeline.h"
#include "language/program_file.h"
#include "platform/testing/recording_prompter.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace vantor {
namespace {

// One block of the mixed program: every common statement kind, incremental and absolute.
std::string MixedBlock(int k)
{
    const std::string x = std::to_string(k % 500);
    const std::string y = std::to_string((k * 7) % 300);
    return "; 钻孔块\n"
           "G90\n"
           "G00 X" + x + " Y" + y + "\n"
           "G01 X" + x + ".5 Y" + y + " L5\n"
           "T1 D5.5\n"
           "G02 I10 A90 L4\n"
           "G03 I-5 J5 S2.5\n"
           "G04 P100\n"
           "G91\n"
           "G01 U20 V0 L3 ;钻孔\n"
           "G90\n"
           "M10\n"
           "G06 P9\n"
           "G08 P3\n"
           "G07 P9\n"
           "M61 U100 V50 L5 K3\n"
           "G78\n"
           "G00 X" + y + " Y" + x + "\n"
           "G79 L2\n"
           "M98 P1 L2\n"
           "M11\n";
}

// About `lines` source lines of mixed statements, a main program and one subprogram. Every
// statement here writes one checked line and each block has a comment line, so the statements
// stay within the table's 100,000 rows.
std::string MixedProgram(int lines)
{
    constexpr int kBlockLines = 22;
    std::string text = "%X0Y0\nS5\n";
    for (int k = 0; (k + 1) * kBlockLines < lines - 9; ++k) {
        text += MixedBlock(k);
    }
    text += "M02\nO1\nG91\nG00 X1 Y1\nG01 U5 L2\nG90\nM99\n";
    return text;
}

// A short program whose nested loops and calls unroll to about a million canonical lines.
std::string LoopProgram()
{
    return "G91\n"
           "G78\n"
           "G78\n"
           "M98 P1 L10\n"
           "G01 X2 L2\n"
           "G79 L100\n"
           "G00 Y5\n"
           "G79 L100\n"
           "M02\n"
           "O1\n"
           "G78\n"
           "G00 X1\n"
           "G79 L9\n"
           "M99\n";
}

std::size_t CountLines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void LoadText(benchmark::State& state, const std::string& program)
{
    const std::size_t sourceLines = CountLines(program);
    std::size_t canonical = 0;
    for (auto _ : state) {
        RecordingPrompter prompter;
        CConJud jud;
        const bool checked = RunSyntaxCheck(jud, SplitProgramLines(program), prompter);
        const FrontEndResult result = RunFrontEnd(jud.CheckedLines, prompter);
        if (!checked || result.verdict != FrontEndVerdict::Passed) {
            state.SkipWithError("the benchmark program did not pass the front end");
            return;
        }
        canonical = result.canonicalLines.size();
        benchmark::DoNotOptimize(canonical);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sourceLines));
    state.counters["source_lines"] = static_cast<double>(sourceLines);
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(sourceLines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["canonical_lines"] = static_cast<double>(canonical);
    state.counters["canonical_lines_per_s"] =
        benchmark::Counter(static_cast<double>(canonical), benchmark::Counter::kIsIterationInvariantRate);
    ReportPeakMemory(state);
}

void BM_FrontEndMixed100k(benchmark::State& state) { LoadText(state, MixedProgram(100000)); }
void BM_FrontEndLoopHeavy(benchmark::State& state) { LoadText(state, LoopProgram()); }

BENCHMARK(BM_FrontEndMixed100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontEndLoopHeavy)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
