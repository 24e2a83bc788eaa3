// vantor-cli run FILE: plays a program on the simulated machine and says what it did to the plate.
#include "cli/commands.h"
#include "cli/hal_run.h"
#include "cli/offline_machine.h"
#include "cli/run_options.h"
#include "cli/run_progress.h"
#include "cli/run_session.h"
#include "cli/run_trace.h"
#include "cli/run_verdict.h"

#include "app/program_document.h"
#include "platform/posix/exit_terminator.h"
#include "sim/sim_rig.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vantor::cli {
namespace {

// Plays one program file on a simulated rig and turns the result into a printed summary and an
// exit code. RunOnMachine parses the options, hands a HAL run over at once, and otherwise builds
// the rig, loads the program into it, sets the run's flags and lets RunSession play. The plate and
// the end state are judged only after Play returns, from what the simulated card then reports. One
// prompter serves both load and run, so the boxes it has collected decide whether a load was
// refused and later appear in the summary.
enum class LoadVerdict { Loaded, Unreadable, Refused };

// The load as the operator program does it (the document, on the simulated machine's own state and
// counters), but a program whose load showed any box is not run.
LoadVerdict LoadForRun(const std::string& path, SimRig& rig, RunPrompter& prompter)
{
    CMardekDoc doc(rig.machine, rig.files);
    if (!doc.LoadFile(path))
        return LoadVerdict::Unreadable;
    // Shown() accumulates over the prompter's whole life, so this test needs a prompter that has
    // shown nothing before the load.
    if (!prompter.Shown().empty())
        return LoadVerdict::Refused;
    // The document is local to this function, so the program is moved into the rig before it goes.
    rig.TakeProgram(std::move(doc.Program), doc.Values);
    return LoadVerdict::Loaded;
}

EndState EndStateOf(const SimRig& rig)
{
    EndState state;
    // Collects the outputs that are still on among those that must be off once a run is over; an
    // empty list means none was left on.
    for (const OutputFunction function : OutputsOffAtTheEnd())
        if (rig.card.OutputOn(function))
            state.leftOn.push_back(function);
    state.bitHeightMm = rig.card.DrillHeight();
    return state;
}

struct Verdict {
    PlateVerdict plate;
    EndState end;
    // A correct plate is not enough: a run that stopped early or still waits fails even if both
    // judgements are good.
    bool Good(Outcome outcome) const { return outcome == Outcome::Finished && plate.Good() && end.Good(); }
};

void PrintSummary(Outcome outcome, const RunSession& session, const Verdict& verdict, const MachineState& s,
                  RunPrompter& prompter, bool dry)
{
    std::printf("result: %s\n", OutcomeText(outcome));
    if (dry)
        std::printf("dry run: nothing was drilled; %u of %u points visited\n", s.HolesDrilled.load(),
                    s.TotalHoles.load());
    if (outcome == Outcome::Waiting)
        std::printf("waiting for: %s\n", session.WaitingFor().c_str());
    // HolesDrilled also counts the points visited in a dry run, hence the fixed 0: after 21 of 21
    // points this prints 0/21.
    std::printf("holes drilled: %u/%u\n", dry ? 0u : s.HolesDrilled.load(), s.TotalHoles.load());
    std::printf("parts done: %u\n", s.PartsDone.load());
    std::printf("machining time: %s\n", Seconds(s.ElapsedMs.load()).c_str());
    for (const std::string& fault : session.Faults())
        std::printf("fault: %s\n", fault.c_str());
    std::printf("plate: %s\n", DescribePlate(verdict.plate).c_str());
    std::printf("end: %s\n", DescribeEndState(verdict.end).c_str());
    const std::vector<std::string> shown = prompter.Shown();
    std::printf("messages: %zu\n", shown.size());
    for (const std::string& message : shown)
        std::printf("  %s\n", message.c_str());
    // These tests mirror Verdict::Good, so the printed verdict and the exit code agree; a
    // condition added to one belongs in the other too.
    std::vector<std::string> wrong;
    if (outcome == Outcome::Interrupted)
        wrong.push_back("the run was interrupted");
    else if (outcome != Outcome::Finished)
        wrong.push_back(std::string("the run ") + (outcome == Outcome::Waiting ? "is waiting" : OutcomeText(outcome)));
    if (!verdict.plate.Good())
        wrong.push_back("the plate is not as programmed");
    if (!verdict.end.Good())
        wrong.push_back("the machine is not in its end state");
    std::string text = wrong.empty() ? "good" : "bad:";
    // Two reasons give, for example, "bad: the run is waiting; the plate is not as programmed".
    for (std::size_t i = 0; i < wrong.size(); ++i)
        text += (i == 0 ? " " : "; ") + wrong[i];
    std::printf("verdict: %s\n", text.c_str());
}

} // namespace

int RunOnMachine(Args args)
{
    std::string wrong;
    const std::optional<RunOptions> options = ParseOptions(args, &wrong);
    if (!options) {
        std::fprintf(stderr, "vantor-cli run: %s is not valid\n", wrong.c_str());
        std::fputs(kRunUsage, stderr);
        return kExitUsage;
    }
    if (options->halCard)
        return RunOnHal(*options);
    StandardMachine build = MakeStandardMachine();
    // Must be set before the rig is constructed from `build`.
    build.advanced.WaitStartAtFirstPoint = options->waitStart ? 1 : 0;
    // The prompter, counters and terminator are declared before the rig that receives them, so
    // they are destroyed after it.
    RunPrompter prompter(options->yes);
    DetachedCounterStore counters;  // the simulated machine keeps no counters between runs
    ExitTerminator terminator;
    SimRig rig(build, options->fast ? RigTime::Virtual : RigTime::Real, prompter, counters, terminator);
    rig.SkipQuietStretches(options->fast);
    const LoadVerdict load = LoadForRun(options->file, rig, prompter);
    if (load == LoadVerdict::Unreadable) {
        std::fprintf(stderr, "vantor-cli: %s: cannot read the file\n", options->file.c_str());
        return kExitUsage;
    }
    if (load == LoadVerdict::Refused) {
        std::fprintf(stderr, "vantor-cli: %s: the program was not loaded; it is not run\n", options->file.c_str());
        return kExitRejected;
    }
    rig.machine.State.HomedX = !options->notHomed;
    rig.machine.State.HomedY = !options->notHomed;
    rig.machine.State.DryRun = options->dry;

    RunSession session(*options, rig, prompter);
    const Outcome outcome = session.Play();
    const std::vector<PlateEvent> trace = rig.card.PlateTrace();
    Verdict verdict;
    // A dry run is compared with an empty list of holes, because it is meant to drill none.
    verdict.plate = JudgePlate(options->dry ? std::vector<PlatePoint>{} : ProgrammedHoles(rig.steps), trace);
    verdict.end = EndStateOf(rig);
    PrintSummary(outcome, session, verdict, rig.machine.State, prompter, options->dry);
    // Written after the summary, so a failure here still leaves the result on the screen, but its
    // exit code takes the place of the run's own.
    if (!options->traceFile.empty() &&
        !WriteTrace(options->traceFile, trace, rig.card.OutputPorts(), verdict.end.bitHeightMm)) {
        std::fprintf(stderr, "vantor-cli: %s: cannot write the trace\n", options->traceFile.c_str());
        return kExitUsage;
    }
    // Tested before the verdict, which would otherwise report an interrupted run as kExitRejected.
    if (outcome == Outcome::Interrupted)
        return kExitInterrupted;
    return verdict.Good(outcome) ? kExitOk : kExitRejected;
}

} // namespace vantor::cli
