// vantor-cli estimate FILE: loads a program as check does and says how long machining it takes.
#include "cli/estimate_command.h"

#include "app/machine_timings.h"
#include "cli/commands.h"
#include "cli/program_steps.h"
#include "cli/terminal_prompter.h"
#include "config/data_files.h"
#include "config/high_data_file.h"
#include "platform/posix/file_io.h"
#include "sim/sim_config.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {
namespace {

// Loads a program without running it, works out its cycle time and prints the result on standard
// output as tab-separated records. RunEstimate drives the steps in order: options, load, refusal
// if a box was shown, timings, start state, estimate. The timings come from the machine's
// parameters joined with the advanced settings, and both the start state and the estimate use
// them.
constexpr const char* kEstimateUsage = "usage: vantor-cli estimate [--set FIELD=VALUE]... FILE\n";

// The advanced settings as the machine has them: HighData.ini under the data root when it can be
// read, else the defaults.
AdvancedSettings MachineAdvancedSettings(const std::string& dataRoot)
{
    AdvancedSettings advanced;
    // Starts from the defaults, so an unreadable file is not an error and leaves them as they are.
    if (const auto text = ReadWholeFile(HighDataPath(dataRoot)))
        ScanHighData(*text, advanced);
    return advanced;
}

void PrintSeconds(std::FILE* out, const char* item, double ms)
{
    // Milliseconds become seconds with three decimals: 90500 prints as 90.500.
    std::fprintf(out, "%s\t%.3f\n", item, ms / 1000.0);
}

} // namespace

void PrintEstimate(std::FILE* out, const CycleTimeEstimate& estimate)
{
    PrintSeconds(out, "total", estimate.totalMs);
    PrintSeconds(out, "moves", estimate.movesMs);
    PrintSeconds(out, "drilling", estimate.drillingMs);
    PrintSeconds(out, "clamps", estimate.clampsMs);
    PrintSeconds(out, "repositioning", estimate.repositioningMs);
    PrintSeconds(out, "dwells", estimate.dwellsMs);
    PrintSeconds(out, "other", estimate.otherMs);
    std::fprintf(out, "holes\t%u\n", estimate.holes);
    std::fprintf(out, "operator stops\t%u\n", estimate.operatorStops);
    std::fprintf(out, "start waits\t%u\n", estimate.startWaits);
    std::fprintf(out, "input waits\t%u\n", estimate.inputWaits);
}

int RunEstimate(Args args)
{
    // Boxes go to standard error: standard output is the estimate alone.
    TerminalPrompter prompter(stderr, TerminalPrompter::Style::Readable);
    OfflineDocument offline(prompter);
    std::vector<std::string_view> rest;
    if (!offline.Configure({args.begin(), args.end()}, rest))
        return kExitUsage;
    // Configure has taken the options out, so exactly the file must remain; none or two is a usage
    // error.
    if (rest.size() != 1) {
        std::fputs(kEstimateUsage, stderr);
        return kExitUsage;
    }
    const std::string path(rest[0]);
    if (!offline.Load(path))
        return kExitUsage;
    // Load can succeed although the program was refused: a box alone shows that. This exits with
    // 1, while a failed Load exits with 2.
    if (!prompter.Shown().empty()) {
        std::fprintf(stderr, "vantor-cli: %s: the program was not loaded; nothing to estimate\n", path.c_str());
        return kExitRejected;
    }
    MachineContext& machine = offline.Machine();
    // Must follow Configure and Load, so that the parameters and the data root are those the
    // program was loaded with.
    const AdvancedSettings advanced = MachineAdvancedSettings(offline.Files().DataRoot);
    const MachineTimings timings = TimingsOf(MachineFor(machine.Params, advanced));
    // As vantor-cli run starts.
    const EstimateStart start = StartAtMachineZero(machine.State, timings);
    const CycleTimeEstimate estimate =
        EstimateCycleTime(offline.Document().Program, machine.Params, advanced, timings, start);
    // Tested before printing, so a run without an end leaves standard output empty rather than
    // showing a total that means nothing.
    if (estimate.endless) {
        std::fprintf(stderr, "vantor-cli: %s: the run would not end on this machine (a switch it waits for is not "
                             "wired, the speed is zero or a repositioning names no axis)\n", path.c_str());
        return kExitRejected;
    }
    PrintEstimate(stdout, estimate);
    return kExitOk;
}

} // namespace vantor::cli
