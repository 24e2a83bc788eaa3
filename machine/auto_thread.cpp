// The executor's pass: the handshake, idle passes, axis guards, operator switches, pause detection.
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

} // namespace

void CAutoThread::Pass()
{
    MachineState& s = machine_.State;
    // Raised before the run flag is tested: a command that cleared AutoRun and then saw this flag
    // clear knows that this pass, and every later one, sees the flag down.
    s.ExecutorBusy = true;
    if (!s.AutoRun.load()) {
        Idle();
        return;
    }
    WorkingPass();
    s.ExecutorBusy = false;
    ShowOwedMessages();
}

void CAutoThread::WorkingPass()
{
    MachineState& s = machine_.State;
    // A new run: when it was started before this executor saw the old one end, the old one is
    // settled first.
    if (s.RunNumber.load() != runNumber_) {
        SettleStoppedRun();
        runNumber_ = s.RunNumber.load();
    }
    s.TimerRun = true;
    if (SafeStopDue()) {
        SafeStop();
        SettleStoppedRun();
        return;
    }
    if (StoppedByAxes()) {
        SettleStoppedRun();
        return;
    }
    ReadPassInputs();
    ApplyOperatorSwitches();
    s.MachinePosX = machine_.MotionCard.GetPos(kAxisX);
    s.MachinePosY = machine_.MotionCard.GetPos(kAxisY);
    Execute();
    if (state_ == RunState::WaitForMove)
        SleepInRun(1);
    // Ended in this pass, by the program or by a command: settled before the executor lets go.
    if (!RunGoing()) {
        SettleStoppedRun();
        return;
    }
    DetectPause();
}

void CAutoThread::ForgetProgram()
{
    current_.reset();
    next_ = 0;
    runUnfinished_ = false;
    interruptedIn_ = RunState::StartOfRun;
    travel_ = {};
    state_ = RunState::StartOfRun;
}

void CAutoThread::Idle()
{
    MachineState& s = machine_.State;
    SettleStoppedRun();
    FinishParkingRaise();
    s.ExecutorBusy = false;
    s.TimerRun = false;
    ShowOwedMessages();
    machine_.Timing.SleepMs(kIdleSleepMs);
}

bool CAutoThread::RunGoing() const
{
    const MachineState& s = machine_.State;
    return s.AutoRun.load() && s.RunNumber.load() == runNumber_;
}

// Every sleep inside a pass ends as soon as a command clears the run flag; false when it did.
bool CAutoThread::SleepInRun(int ms)
{
    return SleepWhileSet(machine_.Timing, machine_.State.AutoRun, ms) && RunGoing();
}

void CAutoThread::Tell(std::string text, std::string caption, MessageIcon icon)
{
    owedMessages_.push_back(ExecutorMessage{std::move(text), std::move(caption), icon});
}

void CAutoThread::ShowOwedMessages()
{
    std::vector<ExecutorMessage> messages;
    messages.swap(owedMessages_);
    for (const ExecutorMessage& message : messages)
        machine_.Messages.Show(message.text, message.caption, message.icon);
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
    if (!PauseCalledFor() || pausePending_)
        return;
    pauseTimeMs_ = machine_.State.ElapsedMs.load();
    drillOffAtPause_ = !OutputOn(OutputFunction::Drilling);
    singleHoleBeforePause_ = machine_.State.SingleHole.load();
    Clear(OutputFunction::Drilling);
    pausePending_ = true;
    if (PassInput(InputFunction::Material1) || PassInput(InputFunction::Material2))
        SoundMaterialAlarm();
}

void CAutoThread::SoundMaterialAlarm()
{
    Set(OutputFunction::MaterialAlarm);
    SleepInRun(kMaterialAlarmMs);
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
    case RunState::RaiseDrill: RaiseDrill(); break;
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

bool CAutoThread::DrillAtTopWired() const
{
    return machine_.Params.InputMask[static_cast<std::size_t>(InputFunction::DrillAtTop)] != 0;
}

} // namespace vantor
