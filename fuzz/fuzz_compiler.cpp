// libFuzzer target: arbitrary bytes through the whole load down to compiled steps, and arbitrary
// text straight into the compiler as if it were canonical lines.
#include "language/compiler.h"
#include "app/program_document.h"
#include "language/program_file.h"
#include "machine/machine_context.h"
#include "machine/offline_card.h"
#include "platform/testing/manual_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace vantor;

// Small limits keep each input quick; the limits themselves are what a runaway program meets.
constexpr std::size_t kMaxSteps = 200'000;

void LoadWholeProgram(std::string_view bytes, std::uint8_t flags)
{
    OfflineCard card;
    ManualClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine(card, clock, prompter, counters);
    const DataFiles files{"/nonexistent", prompter, terminator};
    machine.Params.PositioningMode = flags & 1;
    machine.Params.MachineKind = (flags >> 1) & 1;
    CMardekDoc doc(machine, files);
    doc.Values.DividedMode = (flags >> 2) & 1;
    doc.Expansion.maxCanonicalLines = 20'000;
    doc.Expansion.maxExecutedStatements = 200'000;
    doc.MaxSteps = kMaxSteps;
    doc.Load(bytes, std::nullopt);
    doc.Load(bytes, std::nullopt);  // a second load over the first: what carries over must be sound
    doc.ClearDocument();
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
