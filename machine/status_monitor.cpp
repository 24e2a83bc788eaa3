// The status monitor's pass: positions, filtered inputs, events, material alarm, axis guards.
#include "machine/status_monitor.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"

namespace vantor {
namespace {

// The material alarm output stays on this long each time it sounds.
constexpr int kMaterialAlarmMs = 10000;

} // namespace

void CStsThread::Pass()
{
    MachineState& state = machine_.State;
    Clock& clock = machine_.Timing;
    if (!state.MonitorOn.load()) {
        state.MonitorBusy.store(false);
        clock.SleepMs(10);
        return;
    }
    state.MachinePosX.store(machine_.MotionCard.GetPos(kAxisX));
    state.MachinePosY.store(machine_.MotionCard.GetPos(kAxisY));
    state.MonitorBusy.store(true);

    const InputRead read = ReadInputs(machine_);
    if (read.Stable) {
        monitorWord_ = read.Word;
    }
    if (monitorWord_ != state.InputImage.load()) {
        state.InputImage.store(monitorWord_);
        if (HandleInputChange(monitorWord_)) {
            // The run has taken over: MonitorBusy stays set and the cleared MonitorOn idles the
            // next pass.
            clock.SleepMs(1);
            return;
        }
    }
    SoundMaterialAlarm();
    if (!WatchAxes()) {
        return;
    }
    state.MonitorBusy.store(false);
    clock.SleepMs(1);
}

// Blocks the monitor for the whole alarm; a sensor still active at the next pass sounds it again.
void CStsThread::SoundMaterialAlarm()
{
    const MachineParams& params = machine_.Params;
    if (!InputActive(params, InputFunction::Material1, monitorWord_) &&
        !InputActive(params, InputFunction::Material2, monitorWord_)) {
        return;
    }
    const std::uint32_t alarm = OutputFunctionMask(params, OutputFunction::MaterialAlarm);
    SetOutputBits(machine_, alarm);
    machine_.Timing.SleepMs(kMaterialAlarmMs);
    ClearOutputBits(machine_, alarm);
}

} // namespace vantor
