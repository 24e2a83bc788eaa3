// The simulated workshop machine.
#include "sim/standard_machine.h"

#include "machine/io_functions.h"

#include <cstddef>
#include <utility>

namespace vantor {

namespace {

// Sixteen inputs: the drill head's switches and end-of-hole signal, the clamp and hold-down
// feedback, the panel's buttons and selectors, a material sensor and the photoelectric sensor.
constexpr std::pair<InputFunction, int> kInputPorts[] = {
    {InputFunction::DrillAtTop, 1},      {InputFunction::DrillAtSlowPoint, 2},
    {InputFunction::DrillAtBottom, 3},   {InputFunction::SyncSignal2, 4},
    {InputFunction::ClampClosed, 5},     {InputFunction::ClampOpen, 6},
    {InputFunction::HoldDownClosed, 7},  {InputFunction::HoldDownOpen, 8},
    {InputFunction::StartButton, 9},     {InputFunction::PauseButton, 10},
    {InputFunction::EmergencyStop, 11},  {InputFunction::SpotDrill, 12},
    {InputFunction::SingleContinuous, 13}, {InputFunction::PositionLock, 14},
    {InputFunction::Material1, 15},      {InputFunction::PreciseZero, 16},
};

// Outputs 1 to 8 drive the machine: the drill valves, the feed interrupt, the clamps, the
// hold-down and the drilling signal the drill cycle keeps its state in. Outputs 9 to 16 are left
// to the programs' own G06/G07 statements. The lamps and signals nothing on this machine listens
// to (machining, pause, material alarm, drill start, single drilling, drill motor, air) have no
// port: with sixteen outputs, a program that switches P9 to P16 must not switch a valve.
constexpr std::pair<OutputFunction, int> kOutputPorts[] = {
    {OutputFunction::FastDown, 1},   {OutputFunction::SlowDown, 2},   {OutputFunction::FastUp, 3},
    {OutputFunction::SlowUp, 4},     {OutputFunction::DrillPause, 5}, {OutputFunction::ClampClose, 6},
    {OutputFunction::HoldDown, 7},   {OutputFunction::Drilling, 8},
};

} // namespace

StandardMachine MakeStandardMachine()
{
    StandardMachine m;
    for (const auto& [function, port] : kInputPorts)
        m.params.InputMask[static_cast<std::size_t>(function)] = static_cast<std::int32_t>(InputPortMask(port));
    for (const auto& [function, port] : kOutputPorts)
        m.params.OutputMask[static_cast<std::size_t>(function)] = static_cast<std::int32_t>(1u << (port - 1));
    m.params.DrillTimeMs = 300;
    m.params.DrillPauseMs = 100;
    for (SimAxisGeometry& axis : m.sim.axes) {
        axis.negativeLimit = -5000;   // 50 mm behind the work origin
        axis.positiveLimit = 150000;  // 1.5 m of travel
        axis.startPosition = 0;
    }
    m.Rewire();
    return m;
}

} // namespace vantor
