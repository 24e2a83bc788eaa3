// How long a compiled program takes to machine, worked out from its steps and the machine's
// parameters and timings without running anything.
#pragma once

#include "app/machine_timings.h"
#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "language/compiled_program.h"
#include "machine/machine_state.h"

#include <cstdint>
#include <vector>

namespace vantor {

// Where the run starts: the table, the work origin and how the machine stands.
struct EstimateStart {
    std::int32_t tableX = 0;  // machine pulses
    std::int32_t tableY = 0;
    std::int32_t workOriginX = 0;
    std::int32_t workOriginY = 0;
    bool homedX = true;
    bool homedY = true;
    bool dryRun = false;
    bool singleHole = false;   // the single/continuous selector stands on single
    bool clampsClosed = true;  // the operator closed the clamps before the start
    double headHeight = 30;    // mm of the bit above the plate; the head stands still
};

// The machining time as the machining clock counts it, in ms, and where it goes. The parts add
// up to the total. Stops and waits that wait for the operator or another machine are counted,
// not timed: the clock does not run through a stop, and nobody can say when a start button is
// pressed or an input comes.
struct CycleTimeEstimate {
    double totalMs = 0;
    double movesMs = 0;          // table moves to the steps and to the loading point
    double drillingMs = 0;       // drill cycles at the points, their stop pauses and move delays
    double clampsMs = 0;         // clamp steps waiting for the clamps
    double repositioningMs = 0;  // hold-down, clamps and the clamp travel
    double dwellsMs = 0;         // programmed dwells
    double otherMs = 0;          // the start of a run, the executor's passes between steps
    std::uint32_t holes = 0;
    std::uint32_t operatorStops = 0;  // program stops and tool changes (each ends a leg of the run)
    std::uint32_t startWaits = 0;     // first holes of a leg waiting for the start button
    std::uint32_t inputWaits = 0;     // waits for an input of the program's own
    bool endless = false;             // the run cannot end: a switch it waits for is not wired,
                                      // the speed is zero, or the program asks for two axes
    // With `perStep`: the machining time at which each step is done (0 for a step never reached).
    std::vector<double> stepDoneMs;
};

// As a run starts on a machine just switched on: homed, the table at the machine zero, the clamps
// closed, the drill at the top; the work origin is the machine's.
EstimateStart StartAtMachineZero(const MachineState& state, const MachineTimings& timings);

CycleTimeEstimate EstimateCycleTime(const CompiledProgram& steps, const MachineParams& params,
                                    const AdvancedSettings& advanced, const MachineTimings& timings,
                                    const EstimateStart& start, bool perStep = false);

} // namespace vantor
