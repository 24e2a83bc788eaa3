// libFuzzer target: arbitrary bytes through the whole load down to compiled steps, streamed and
// stage by stage (which must agree), and arbitrary text straight into the compiler as if it were
// canonical lines.
#include "language/compiler.h"
#include "app/program_document.h"
#include "language/program_file.h"
#include "machine/machine_context.h"
#include "machine/offline_card.h"
#include "platform/testing/manual_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace vantor;

// Small limits keep each input quick; the limits themselves are what a runaway program meets.
constexpr std::size_t kMaxSteps = 200'000;

// A document on an offline machine, loaded with the given flags.
struct LoadedProgram {
    OfflineCard card;
    ManualClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine{card, clock, prompter, counters};
    const DataFiles files{"/nonexistent", prompter, terminator};
    CMardekDoc doc{machine, files};

    LoadedProgram(std::string_view bytes, std::uint8_t flags, bool keepStages)
    {
        machine.Params.PositioningMode = flags & 1;
        machine.Params.MachineKind = (flags >> 1) & 1;
        doc.Values.DividedMode = (flags >> 2) & 1;
        doc.Expansion.maxCanonicalLines = 20'000;
        doc.Expansion.maxExecutedStatements = 200'000;
        doc.MaxSteps = kMaxSteps;
        doc.KeepStageResults = keepStages;
        doc.Load(bytes, std::nullopt);
    }
};

bool SameStep(const CPunchPoint& a, const CPunchPoint& b)
{
    return a.Line == b.Line && a.X == b.X && a.Y == b.Y && a.Param == b.Param && a.Tool == b.Tool &&
           a.Drill == b.Drill && a.StopAfter == b.StopAfter && a.DoneMark == b.DoneMark && a.Axis == b.Axis &&
           a.Kind.Text() == b.Kind.Text() && std::bit_cast<std::uint64_t>(a.ToolAngle) == std::bit_cast<std::uint64_t>(b.ToolAngle) &&
           std::bit_cast<std::uint64_t>(a.SpeedFactor) == std::bit_cast<std::uint64_t>(b.SpeedFactor);
}

bool SameMessages(const RecordingPrompter& a, const RecordingPrompter& b)
{
    const auto& x = a.Messages();
    const auto& y = b.Messages();
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].text != y[i].text || x[i].caption != y[i].caption || x[i].icon != y[i].icon)
            return false;
    }
    return true;
}

// The plain load streams the expansion into the compiler, rapid moves and drilling lines as
// values; the stage-by-stage load prints every canonical line and compiles the texts. Both must
// end with the same steps and the same boxes.
void LoadWholeProgram(std::string_view bytes, std::uint8_t flags)
{
    LoadedProgram streamed(bytes, flags, false);
    const LoadedProgram staged(bytes, flags, true);
    const auto a = streamed.doc.Program.Steps();
    const auto b = staged.doc.Program.Steps();
    if (a.size() != b.size() || !SameMessages(streamed.prompter, staged.prompter))
        __builtin_trap();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameStep(a[i], b[i]))
            __builtin_trap();
    }
    streamed.doc.Load(bytes, std::nullopt);  // a second load over the first: what carries over must be sound
    streamed.doc.ClearDocument();
}

void CompileRawLines(std::string_view bytes, std::uint8_t flags)
{
    MachineParams params;
    RecordingPrompter prompter;
    CompiledProgram program;
    ToolTable tools{CTArray{1, kRoundTool, 5.0, 5.0, 5.0, 0.0}};
    CompilerState state;
    ProgramValues values;
    values.DividedMode = (flags >> 3) & 1;
    ProgramCompiler compiler(CompilerContext{params, prompter, program, tools, state, values}, kMaxSteps);
    std::int32_t number = 0;
    for (const CStrArray& line : SplitProgramLines(bytes))
        compiler.CompileStatement(line.Text, number++);
    compiler.FinishProgram();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LoadWholeProgram(bytes, flags);
    CompileRawLines(bytes, flags);
    return 0;
}
