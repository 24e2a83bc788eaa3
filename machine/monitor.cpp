// The status monitor's pass: positions, filtered inputs, events, material alarm, axis guards.
#include "machine/monitor.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"

#include <algorithm>

namespace vantor {
namespace {

// The material alarm output stays on this long each time it sounds.
constexpr int kMaterialAlarmMs = 10000;

} // namespace

void CStsThread::Pass()
{
    MachineState& state = machine_.State;
    Clock& clock = machine_.Timing;
    // Raised before the run flag is tested: a command that cleared MonitorOn and then saw this flag
    // clear knows that no monitor pass is working.
    state.MonitorBusy.store(true);
    if (!state.MonitorOn.load()) {
        state.MonitorBusy.store(false);
        catchUpSwitches_ = true;
        reads_.Forget();
        clock.SleepMs(10);
        return;
    }
    state.MachinePosX.store(machine_.MotionCard.GetPos(kAxisX));
    state.MachinePosY.store(machine_.MotionCard.GetPos(kAxisY));

    const InputRead read = reads_.Inputs();
    if (read.Stable) {
        monitorWord_ = read.Word;
    }
    if (monitorWord_ != state.InputImage.load()) {
        state.InputImage.store(monitorWord_);
        HandleInputChange(monitorWord_);
    }
    if (read.Stable && catchUpSwitches_) {
        CatchUpSwitches(monitorWord_);
    }
    // A handler that started a run or homing has handed the machine over: nothing more is
    // commanded in this pass.
    if (state.MonitorOn.load()) {
        SoundMaterialAlarm();
    }
    if (state.MonitorOn.load() && !WatchAxes()) {
        return;
    }
    state.MonitorBusy.store(false);
    clock.SleepMicroseconds(PassPauseUs(machine_.Advanced));
}

// A pass that read every signal twice waited 1 ms and three filter times: the inputs' and those
// of the two axis statuses. A change was acted on at most one such pass after it happened. Now a
// change waits its filter time only once a pass has read it, so the pass pauses for all but the
// longest filter time: nothing is acted on later than before, and the pause is one wake-up.
std::int64_t CStsThread::PassPauseUs(const AdvancedSettings& advanced)
{
    const std::int64_t general = std::max(0, advanced.GeneralFilterUs);
    const std::int64_t dedicated = std::max(0, advanced.DedicatedFilterUs);
    return 1000 + general + 2 * dedicated - std::max(general, dedicated);
}

// Blocks the monitor for the whole alarm, unless a command takes the monitor off meanwhile; a
// sensor still active at the next pass sounds it again.
void CStsThread::SoundMaterialAlarm()
{
    const MachineParams& params = machine_.Params;
    if (!InputActive(params, InputFunction::Material1, monitorWord_) &&
        !InputActive(params, InputFunction::Material2, monitorWord_)) {
        return;
    }
    const std::uint32_t alarm = OutputFunctionMask(params, OutputFunction::MaterialAlarm);
    SetOutputBits(machine_, alarm);
    SleepWhileSet(machine_.Timing, machine_.State.MonitorOn, kMaterialAlarmMs);
    ClearOutputBits(machine_, alarm);
}

// The selector and the position lock are switches, not buttons: what they did while the monitor
// was off (a run, a command) still counts. The monitor compares its word with InputImage, which
// the executor keeps up to date during a run, so such a change would otherwise go unseen: the
// selector turned to manual would leave the jog buttons dead, a lock engaged mid-run would never
// be latched and its release would move nothing.
void CStsThread::CatchUpSwitches(std::uint32_t word)
{
    catchUpSwitches_ = false;
    if (Pressed(InputFunction::AutoSwitchInput, word) || Released(InputFunction::AutoSwitchInput, word)) {
        HandleAutoSwitch(word);
    }
    HandlePositionLock(word);
}

} // namespace vantor
