// The executor's pass: idle, safe stop after a pause, axis guards, operator switches, pause.
#include "machine/auto_thread.h"

#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace vantor {

namespace {

constexpr int kIdleSleepMs = 10;
constexpr int kMaterialAlarmMs = 10000;
constexpr std::uint32_t kLimitBits = Card::kPositiveLimit | Card::kNegativeLimit;

} // namespace

void CAutoThread::Pass()
{
    MachineState& s = machine_.State;
    if (!s.AutoRun.load()) {
        Idle();
        return;
    }
    s.ExecutorBusy = true;
    s.TimerRun = true;
    if (SafeStopDue()) {
        SafeStop();
        return;
    }
    if (StoppedByAxes())
        return;
    ReadPassInputs();
    ApplyOperatorSwitches();
    s.MachinePosX = machine_.MotionCard.GetPos(kAxisX);
    s.MachinePosY = machine_.MotionCard.GetPos(kAxisY);
    Execute();
    if (state_ == RunState::WaitForMove)
        machine_.Timing.SleepMs(1);
    if (!s.AutoRun.load()) {
        s.MonitorOn = true;
        s.DrillGo = false;
    }
    DetectPause();
}

void CAutoThread::ForgetProgram()
{
    current_.reset();
    next_ = 0;
    runUnfinished_ = false;
    state_ = RunState::StartOfRun;
}

void CAutoThread::Idle()
{
    if (drillOwned_) {
        Clear(OutputFunction::Drilling);
        drillOwned_ = false;
    }
    // A pause still pending belongs to the run that has ended; left set it would stop the next
    // run at its first pass.
    pausePending_ = false;
    machine_.State.ExecutorBusy = false;
    machine_.State.TimerRun = false;
    Enter(RunState::StartOfRun);
    machine_.Timing.SleepMs(kIdleSleepMs);
}

bool CAutoThread::SafeStopDue() const
{
    if (!pausePending_)
        return false;
    return machine_.State.ElapsedMs.load() - pauseTimeMs_ > machine_.Advanced.SafeStopMs || drillOffAtPause_;
}

// The drill has had SafeStopMs to finish the hole it was in (or was not running): everything
// stops where it is and the run stays resumable.
void CAutoThread::SafeStop()
{
    MachineState& s = machine_.State;
    const std::uint32_t off = Mask(OutputFunction::FastUp) | Mask(OutputFunction::FastDown) |
                              Mask(OutputFunction::SlowUp) | Mask(OutputFunction::SlowDown) |
                              Mask(OutputFunction::DrillPause) | Mask(OutputFunction::MachiningLamp) |
                              Mask(OutputFunction::Drilling);
    ChangeOutputBits(machine_, Mask(OutputFunction::PauseLamp), off);
    pausePending_ = false;
    pauseTimeMs_ = 0;
    machine_.MotionCard.DecelStop(kAxisX);
    machine_.MotionCard.DecelStop(kAxisY);
    s.Mode = 0;
    s.Interrupted = true;
    s.AutoRun = false;
    s.MonitorOn = true;
    s.ExecutorBusy = false;
    s.ResumeAvailable = true;
    s.BreakpointHoles = s.HolesDrilled.load();
    BankMachiningTime();
}

// The clock must stop before the time is banked: while it runs it adds the bank to the time
// since the run's start, and would count the banked time twice until the next start.
void CAutoThread::BankMachiningTime()
{
    MachineState& s = machine_.State;
    s.TimerRun = false;
    s.ElapsedBaseMs = s.ElapsedMs.load();
}

// Limits and drive alarms end the run at once; true when they did.
bool CAutoThread::StoppedByAxes()
{
    MachineState& s = machine_.State;
    const std::uint32_t statusX = ReadAxisStatus(machine_, kAxisX);
    const std::uint32_t statusY = ReadAxisStatus(machine_, kAxisY);
    const bool limitInput = Input(InputFunction::LimitXPlus) || Input(InputFunction::LimitXMinus) ||
                            Input(InputFunction::LimitYPlus) || Input(InputFunction::LimitYMinus);
    if (((statusX | statusY) & kLimitBits) != 0 || limitInput) {
        machine_.MotionCard.SuddenStop(kAxisX);
        machine_.MotionCard.SuddenStop(kAxisY);
        Clear(OutputFunction::Drilling);
        s.AutoRun = false;
        BankMachiningTime();
        machine_.Messages.Show("轴碰到极限", kDefaultCaption, MessageIcon::Warning);
        s.MonitorOn = true;
        s.Mode = 0;
        return true;
    }
    if (((statusX | statusY) & Card::kDriveAlarm) == 0)
        return false;
    machine_.MotionCard.SuddenStop(kAxisX);
    machine_.MotionCard.SuddenStop(kAxisY);
    ClearOutputBits(machine_, Mask(OutputFunction::MachiningLamp) | Mask(OutputFunction::Drilling));
    s.AutoRun = false;
    s.MonitorOn = true;
    s.ExecutorBusy = false;
    s.Mode = 0;
    BankMachiningTime();
    ClearOutputBits(machine_, Mask(OutputFunction::SlowUp) | Mask(OutputFunction::SlowDown) |
                                  Mask(OutputFunction::FastUp) | Mask(OutputFunction::FastDown) |
                                  Mask(OutputFunction::DrillPause));
    machine_.Messages.Show("轴驱动报警", kDefaultCaption, MessageIcon::Warning);
    return true;
}

void CAutoThread::ReadPassInputs()
{
    const InputRead read = ReadInputs(machine_);
    if (!read.Stable)
        return;
    passInputs_ = read.Word;
    machine_.State.InputImage = read.Word;
}

void CAutoThread::ApplyOperatorSwitches()
{
    MachineState& s = machine_.State;
    if (PassInput(InputFunction::StartButton)) {
        s.SingleHole = false;
        s.DrillGo = true;
    }
    if (PassInput(InputFunction::SingleContinuous) || pausePending_)
        s.SingleHole = true;
    if (PassInput(InputFunction::SpotDrill)) {
        s.SingleHole = true;
        s.DrillGo = true;
    }
}

bool CAutoThread::PauseCalledFor() const
{
    const MachineParams& p = machine_.Params;
    const bool selectorOff =
        p.InputMask[static_cast<std::size_t>(InputFunction::AutoSwitchInput)] != 0 &&
        !PassInput(InputFunction::AutoSwitchInput);
    return PassInput(InputFunction::PauseButton) || PassInput(InputFunction::EmergencyStop) ||
           PassInput(InputFunction::Material1) || PassInput(InputFunction::Material2) || selectorOff ||
           PassInput(InputFunction::PositionLock);
}

// A pause lets the hole in progress finish: the safe stop at the top of a later pass ends the
// run once SafeStopMs have passed, or at once when the drill was not running.
void CAutoThread::DetectPause()
{
    if (!PauseCalledFor() || pausePending_) {
        machine_.State.ExecutorBusy = false;
        return;
    }
    pauseTimeMs_ = machine_.State.ElapsedMs.load();
    drillOffAtPause_ = !OutputOn(OutputFunction::Drilling);
    Clear(OutputFunction::Drilling);
    pausePending_ = true;
    if (PassInput(InputFunction::Material1) || PassInput(InputFunction::Material2))
        SoundMaterialAlarm();
}

void CAutoThread::SoundMaterialAlarm()
{
    Set(OutputFunction::MaterialAlarm);
    machine_.Timing.SleepMs(kMaterialAlarmMs);
    Clear(OutputFunction::MaterialAlarm);
}

void CAutoThread::Execute()
{
    switch (state_) {
    case RunState::StartOfRun: StartOfRun(); break;
    case RunState::AtPoint: AtPoint(); break;
    case RunState::HoleFinishing: HoleFinishing(); break;
    case RunState::StopDrill: StopDrill(); break;
    case RunState::AfterPoint: AfterPoint(); break;
    case RunState::StartMove: StartMove(); break;
    case RunState::WaitForMove: WaitForMove(); break;
    case RunState::NextStep: NextStep(); break;
    case RunState::HoldDownPlate: HoldDownPlate(); break;
    case RunState::OpenClamps: OpenClamps(); break;
    case RunState::MoveClamps: MoveClamps(); break;
    case RunState::WaitClampMove: WaitClampMove(); break;
    case RunState::CloseClamps: CloseClamps(); break;
    case RunState::ReleasePlate: ReleasePlate(); break;
    case RunState::WaitInputOn: WaitForInput(true); break;
    case RunState::WaitInputOff: WaitForInput(false); break;
    case RunState::FinalRaise: FinalRaise(); break;
    case RunState::FastDescent: FastDescent(); break;
    case RunState::SlowDescent: SlowDescent(); break;
    case RunState::WaitForRedraw: WaitForRedraw(); break;
    }
}

bool CAutoThread::Input(InputFunction function) const
{
    return InputActive(machine_.Params, function, machine_.State.InputImage.load());
}

bool CAutoThread::PassInput(InputFunction function) const
{
    return InputActive(machine_.Params, function, passInputs_);
}

std::uint32_t CAutoThread::Mask(OutputFunction function) const
{
    return OutputFunctionMask(machine_.Params, function);
}

bool CAutoThread::OutputOn(OutputFunction function) const
{
    return (machine_.State.OutputImage.load() & Mask(function)) != 0;
}

void CAutoThread::Set(OutputFunction function)
{
    SetOutputBits(machine_, Mask(function));
}

void CAutoThread::Clear(OutputFunction function)
{
    ClearOutputBits(machine_, Mask(function));
}

bool CAutoThread::AxesStillAtTarget() const
{
    const MachineState& s = machine_.State;
    const auto moving = static_cast<std::int32_t>(Card::kMoving);
    return (s.AxisStatusX.load() & moving) == 0 && (s.AxisStatusY.load() & moving) == 0 &&
           s.MachinePosX.load() == targetX_ && s.MachinePosY.load() == targetY_;
}

// One millimetre in pulses, truncated as every conversion of the machine is.
std::int32_t CAutoThread::PulsesPerMmX() const
{
    return static_cast<std::int32_t>(machine_.Params.XPulsesPerRev / machine_.Params.XScrewLead);
}

std::int32_t CAutoThread::PulsesPerMmY() const
{
    return static_cast<std::int32_t>(machine_.Params.YPulsesPerRev / machine_.Params.YScrewLead);
}

} // namespace vantor
