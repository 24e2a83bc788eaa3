// The operator's run commands, as plain operations on the machine.
#include "machine/run_commands.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace vantor {

namespace {

constexpr std::int32_t kModeRun = 3;

void Stop(const std::function<void()>& stopper)
{
    if (stopper)
        stopper();
}

void StopPreview(MachineContext& machine, const WorkerStoppers& stoppers)
{
    Stop(stoppers.StopPreview);
    machine.State.MachinePosX = machine.MotionCard.GetPos(kAxisX);
    machine.State.MachinePosY = machine.MotionCard.GetPos(kAxisY);
}

bool PauseHeld(const MachineContext& machine)
{
    const std::uint32_t word = machine.State.InputImage.load();
    return InputActive(machine.Params, InputFunction::PauseButton, word) ||
           InputActive(machine.Params, InputFunction::EmergencyStop, word);
}

bool HomingMissing(const MachineContext& machine)
{
    return (machine.Params.XHomeEnabled != 0 && !machine.State.HomedX.load()) ||
           (machine.Params.YHomeEnabled != 0 && !machine.State.HomedY.load());
}

std::uint32_t OutputMask(const MachineContext& machine, std::initializer_list<OutputFunction> functions)
{
    std::uint32_t mask = 0;
    for (const OutputFunction function : functions)
        mask |= OutputFunctionMask(machine.Params, function);
    return mask;
}

} // namespace

bool StartAutomaticMachining(MachineContext& machine, const WorkerStoppers& stoppers)
{
    MachineState& s = machine.State;
    s.Interrupted = false;
    if (s.PreviewRunning.load()) {
        StopPreview(machine, stoppers);
        s.Mode = 0;
    }
    if (s.AutoRun.load() || !s.AutoSwitch.load())
        return false;
    if (PauseHeld(machine)) {
        machine.Messages.Show("暂停或急停开关有效，不能加工！");
        return false;
    }
    if (HomingMissing(machine) &&
        !machine.Messages.AskYesNo("没有回机械零点,是否正常加工?", "Vantor系统信息"))
        return false;
    // The executor must have let go of the run before: a new run never starts under its feet.
    if (!WaitExecutorIdle(machine))
        return false;
    s.MonitorOn = false;
    WaitMonitorIdle(machine);
    s.CounterFrequency = machine.Timing.Frequency();
    s.RunStartTicks = machine.Timing.Ticks();
    s.RunNumber.fetch_add(1);
    s.AutoRun = true;
    s.Mode = kModeRun;
    ClearOutputBits(machine, OutputMask(machine, {OutputFunction::PauseLamp}));
    return true;
}

bool StartBreakpointMachining(MachineContext& machine, long holesDrilled, const WorkerStoppers& stoppers)
{
    MachineState& s = machine.State;
    // The count is kept as the unsigned word the counters use, so a negative one is out of range.
    s.BreakpointHoles = static_cast<std::uint32_t>(holesDrilled);
    s.ResumeAvailable = false;
    if (s.BreakpointHoles.load() >= s.TotalHoles.load()) {
        machine.Messages.Show("输入的已加工孔数不正确!");
        return false;
    }
    s.HolesDrilled = 0;
    return StartAutomaticMachining(machine, stoppers);
}

void PauseMachining(MachineContext& machine, const WorkerStoppers& stoppers)
{
    MachineState& s = machine.State;
    if (s.Mode.load() == kModeRun)
        s.Interrupted = true;
    // The executor ends its pass at once (its sleeps end with the run flag), commands no motion
    // after it saw the flag fall, and parks the drill before it lets go.
    s.AutoRun = false;
    WaitExecutorIdle(machine);
    // Banked once the executor has let go of the clock: a running clock adds the bank to the
    // time since the start and would count it twice.
    s.TimerRun = false;
    s.ElapsedBaseMs = s.ElapsedMs.load();
    s.MonitorOn = false;
    WaitMonitorIdle(machine);
    machine.MotionCard.DecelStop(kAxisX);
    machine.MotionCard.DecelStop(kAxisY);
    if (s.HomingRunning.load())
        Stop(stoppers.StopHoming);
    ChangeOutputBits(machine, OutputMask(machine, {OutputFunction::PauseLamp}),
                     OutputMask(machine, {OutputFunction::Drilling}));
    if (s.PreviewRunning.load())
        StopPreview(machine, stoppers);
    s.Mode = 0;
    s.MonitorOn = true;
    s.ResumeAvailable = true;
    // Descent and feed interrupt off. The up valves are left alone: a stopped run's drill is on
    // its way up (the executor parked it), and a bit in the plate must never stay there.
    ClearOutputBits(machine, OutputMask(machine, {OutputFunction::DrillPause, OutputFunction::SlowDown,
                                                  OutputFunction::FastDown}));
}

// The repositioning shifts stay: they say where the plate sits in the clamps, which a stop does not
// change, and the run the next start resumes needs them to drill the rest of the plate in place.
// They return to 0 when the program ends and when a fresh run starts.
void StopMachining(MachineContext& machine, const WorkerStoppers& stoppers)
{
    MachineState& s = machine.State;
    s.Interrupted = false;
    s.Mode = 0;
    PauseMachining(machine, stoppers);
    ClearOutputBits(machine, OutputMask(machine, {OutputFunction::Drilling, OutputFunction::MachiningLamp}));
}

} // namespace vantor
