// The editor's check of its text: the operator program's whole load, on a machine of its own.
#include "scribe/live_check.h"

#include "app/cycle_time_estimate.h"
#include "app/machine_timings.h"
#include "app/program_document.h"
#include "machine/machine_context.h"
#include "machine/offline_card.h"
#include "platform/detached_counter_store.h"
#include "platform/posix/steady_clock.h"
#include "platform/terminator.h"
#include "platform/testing/recording_prompter.h"
#include "scribe/box_lines.h"
#include "sim/sim_config.h"

#include <memory>

namespace vantor::scribe {
namespace {

// A load never ends the process; a data file it might write is none of the editor's business.
class NoTerminator : public Terminator {
public:
    void EndProcess(int) override {}
};

// The services of one check's machine; the card never moves, the boxes are collected.
struct CheckMachine {
    explicit CheckMachine(const CheckSettings& settings)
        : files{std::string(), boxes, terminator}, context(card, clock, boxes, counters)
    {
        context.Params = settings.params;
        context.Advanced = settings.advanced;
    }

    OfflineCard card;
    SteadyClock clock;
    DetachedCounterStore counters;  // a check never touches the production counters
    NoTerminator terminator;
    RecordingPrompter boxes;
    DataFiles files;
    MachineContext context;
};

// As vantor-cli estimate starts a run.
std::optional<double> MachiningTime(const CMardekDoc& doc, const MachineContext& machine)
{
    const MachineTimings timings = TimingsOf(MachineFor(machine.Params, machine.Advanced));
    const EstimateStart start = StartAtMachineZero(machine.State, timings);
    const CycleTimeEstimate estimate = EstimateCycleTime(doc.Program, machine.Params, machine.Advanced, timings, start);
    if (estimate.endless)
        return std::nullopt;
    return estimate.totalMs;
}

} // namespace

CheckReport CheckProgramText(std::string_view bytes, const CheckSettings& settings)
{
    auto machine = std::make_unique<CheckMachine>(settings);
    auto doc = std::make_unique<CMardekDoc>(machine->context, machine->files);
    // A box is placed on its line through the checked lines and the statement table.
    doc->KeepStageResults = true;
    doc->Load(bytes);
    CheckReport report;
    report.boxes = LocateBoxes(*doc, machine->boxes.Messages());
    report.holes = machine->context.State.TotalHoles.load();
    if (report.boxes.empty())
        report.machiningMs = MachiningTime(*doc, machine->context);
    return report;
}

} // namespace vantor::scribe
