// What a run that has stopped changing waits for.
#include "cli/run_waits.h"

#include "sim/sim_rig.h"

#include <string>

namespace vantor::cli {
namespace {

// Puts into words what the executor's current state is waiting for, with the program line where
// one is known. WhatTheRunWaitsFor picks the phrase by run state, while OnLine and InputPoint look
// up the current step and check its index against the compiled program before reading it. The
// result is a fragment that fits after "the machine waits for".
std::string OnLine(const SimRig& rig)
{
    const std::optional<std::size_t> step = rig.executor.CurrentStep();
    if (!step || *step >= rig.steps.Size())
        return "";
    return " (line " + std::to_string(rig.steps[*step].Line) + ")";
}

std::string InputPoint(const SimRig& rig)
{
    const std::optional<std::size_t> step = rig.executor.CurrentStep();
    if (!step || *step >= rig.steps.Size())
        return "?";
    return std::to_string(rig.steps[*step].Param);
}

} // namespace

std::string WhatTheRunWaitsFor(const SimRig& rig)
{
    const MachineState& s = rig.machine.State;
    switch (rig.executor.State()) {
    case RunState::AtPoint:
        // One run state covers two waits for the same button, and DrillGo tells which of them it
        // is.
        if (!s.DrillGo.load())
            return "the start button, which grants drilling" + OnLine(rig);
        return "the start button at the first hole" + OnLine(rig);
    case RunState::WaitInputOn:
        return "input " + InputPoint(rig) + " to come on (G08)" + OnLine(rig);
    case RunState::WaitInputOff:
        return "input " + InputPoint(rig) + " to go off (G09)" + OnLine(rig);
    case RunState::FastDescent:
        return "the drill's slow-point switch" + OnLine(rig);
    case RunState::SlowDescent:
        return "the drill's bottom switch" + OnLine(rig);
    case RunState::HoleFinishing:
        return "the end-of-hole signal" + OnLine(rig);
    case RunState::FinalRaise:
        return "the drill's top switch";
    case RunState::HoldDownPlate:
    case RunState::OpenClamps:
        return "the hold-down to close" + OnLine(rig);
    case RunState::MoveClamps:
        return "the clamps to open" + OnLine(rig);
    case RunState::WaitClampMove:
        return "the table to reach the repositioning target" + OnLine(rig);
    case RunState::CloseClamps:
        return "the clamps to close" + OnLine(rig);
    case RunState::ReleasePlate:
        return "the hold-down to open" + OnLine(rig);
    case RunState::WaitForMove:
        return "the table to reach its target" + OnLine(rig);
    // States without a phrase of their own are still reported, by their number.
    default:
        return "the executor in state " + std::to_string(static_cast<int>(rig.executor.State())) + OnLine(rig);
    }
}

} // namespace vantor::cli
