// Speed of reading and checking a 100,000-line program.
#include "language/program_file.h"
#include "language/program_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

// A mix of what drilling programs hold: mostly moves and drilling lines, some patterns and tools.
constexpr std::array<std::string_view, 10> kStatements = {
    "G00 X125.500 Y-30.250", "G01 X140.5 Y-30.25 S2.5", "G01 U10 V0 L5",       "G02 X150 Y-20 I5 J5 S1",
    "M10",                   "G03 I10 U10 V10 L8",      "G61 U100 V50 L5 K4", "T3 D10.5",
    "G04 H1.5",              "G66 I10 J0 R5 P2 Q4 L6",
};

// Programs converted from drawings are mostly absolute rapid moves and drilling lines.
constexpr std::array<std::string_view, 2> kMoves = {"G00 X125.500 Y-30.250", "G01 X140.5 Y-30.25 L3"};

// Cycles through the statements by line number. With the two entries of kMoves, the lines that get
// a trailing comment (0, 4, 8 and so on) are even and so hold the G00 move; with the ten of
// kStatements the pattern repeats every 20 lines.
template <std::size_t N>
std::string ProgramBytes(int lines, const std::array<std::string_view, N>& statements)
{
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
        bytes += statements[static_cast<std::size_t>(i) % N];
        bytes += (i % 4 == 0) ? " \xd7\xea\xbf\xd7\r\n" : "\r\n";
    }
    return bytes;
}

template <std::size_t N>
void CheckProgram(benchmark::State& state, const std::array<std::string_view, N>& statements)
{
    const int lineCount = static_cast<int>(state.range(0));
    vantor::CConJud checker;
    // The text is built and split once, before the timed loop, so the result covers the check
    // alone.
    checker.SourceLines = vantor::SplitProgramLines(ProgramBytes(lineCount, statements));
    for (auto _ : state) {
        // One checker serves all iterations, so the mode is set again to start each pass alike,
        // whatever the previous pass left in it.
        checker.AbsoluteMode = 1;
        if (checker.CheckProgram() != 0) {
            state.SkipWithError("program refused");
            // SkipWithError only marks the run as failed and does not leave the loop, so the break
            // is needed.
            break;
        }
        benchmark::DoNotOptimize(checker.CheckedLines.data());
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
    state.counters["checked_lines"] = static_cast<double>(checker.CheckedLines.size());
}

void BM_CheckProgramMixed(benchmark::State& state) { CheckProgram(state, kStatements); }
BENCHMARK(BM_CheckProgramMixed)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CheckProgramMoves(benchmark::State& state) { CheckProgram(state, kMoves); }
BENCHMARK(BM_CheckProgramMoves)->Arg(100000)->Unit(benchmark::kMillisecond);

// The bytes are prepared outside the loop, but each LineList is destroyed at the end of its
// iteration, so the time includes freeing the lines as well as splitting them.
void BM_SplitProgramLines(benchmark::State& state)
{
    const std::string bytes = ProgramBytes(static_cast<int>(state.range(0)), kStatements);
    for (auto _ : state) {
        vantor::LineList lines = vantor::SplitProgramLines(bytes);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The byte rate counts line ends and trailing comments too.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SplitProgramLines)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
