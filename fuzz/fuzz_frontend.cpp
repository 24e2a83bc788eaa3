// Feeds arbitrary bytes through the program front end: line split, checker, parser, structure, expansion.
#include "language/load_pipeline.h"
#include "language/program_file.h"
#include "platform/testing/recording_prompter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantor;
    // Low bounds keep every input fast while still reaching the refusals of large expansions.
    const ExpansionLimits limits{20000, 200000};
    RecordingPrompter prompter;
    CConJud jud;
    RunSyntaxCheck(jud, SplitProgramLines(std::string_view(reinterpret_cast<const char*>(data), size)), prompter);
    // A few bytes of hole circle become up to 100,000 checked lines, all alike, and parsing them
    // took three quarters of the run's time. One such input in sixteen (by its length) still goes
    // on, enough to keep reaching the full statement table and the large expansions.
    if (jud.CheckedLines.size() > limits.maxCanonicalLines && size % 16 != 0)
        return 0;
    const FrontEndResult result = RunFrontEnd(jud.CheckedLines, prompter, limits);
    if (result.canonicalLines.size() > limits.maxCanonicalLines) {
        __builtin_trap();  // the cap was overrun
    }
    return 0;
}
