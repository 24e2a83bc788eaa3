// The executor's pass: idle, safe stop after a pause, axis guards, operator switches, pause.
#include "machine/auto_thread.h"

#include "machine/card.h"
#include "machine/done_mark.h"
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
    // A new run was started before this executor saw the old one end: settle the old one first.
    if (state_ != RunState::StartOfRun && s.RunNumber.load() != runNumber_)
        SettleStoppedRun();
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

// The safe stop waits for the hole in progress, at most SafeStopMs; anything that would start
// something new (a move, the next hole) stops at once.
bool CAutoThread::SafeStopDue() const
{
    if (!pausePending_)
        return false;
    return machine_.State.ElapsedMs.load() - pauseTimeMs_ > machine_.Advanced.SafeStopMs || drillOffAtPause_ ||
           !DrillCycleInProgress();
}

bool CAutoThread::DrillCycleInProgress() const
{
    return state_ == RunState::FastDescent || state_ == RunState::SlowDescent ||
           state_ == RunState::HoleFinishing || state_ == RunState::StopDrill;
}

// The drill has had SafeStopMs to finish the hole it was in (or was not running): everything
// stops where it is and the run stays resumable.
void CAutoThread::SafeStop()
{
    EndPendingPause();
    StopPartWay(false);
}

// A stop part-way that the next start resumes: a safe stop after a pause, a limit, a drive alarm.
// The axes stop, the drill is parked, the plate stays held as it was (clamps and hold-down are
// left alone: a repositioning may hold the plate by the hold-down alone), and the lamps say
// "paused".
void CAutoThread::StopPartWay(bool sudden)
{
    MachineState& s = machine_.State;
    Card& card = machine_.MotionCard;
    if (sudden) {
        card.SuddenStop(kAxisX);
        card.SuddenStop(kAxisY);
    } else {
        card.DecelStop(kAxisX);
        card.DecelStop(kAxisY);
    }
    // The drill is parked by the settling that follows every end of a run.
    ChangeOutputBits(machine_, Mask(OutputFunction::PauseLamp), Mask(OutputFunction::MachiningLamp));
    CountHoleAtBottom();
    s.Mode = 0;
    s.Interrupted = true;
    s.ResumeAvailable = true;
    s.BreakpointHoles = s.HolesDrilled.load();
    BankMachiningTime();
    EndRun();
}

// The executor ends its own run. The monitor is let on before the run flag falls, and only when
// the flag was still set: a command that cleared it holds the monitor itself.
void CAutoThread::EndRun()
{
    MachineState& s = machine_.State;
    s.DrillGo = false;
    if (!RunGoing())
        return;
    s.MonitorOn = true;
    s.AutoRun = false;
}

// A pause pending forced single-hole mode for the hole in progress only; the run keeps its own.
void CAutoThread::EndPendingPause()
{
    if (pausePending_)
        machine_.State.SingleHole = singleHoleBeforePause_;
    pausePending_ = false;
    pauseTimeMs_ = 0;
}

// Once per run that ended, whoever ended it: remembers where it stopped, counts a hole whose bit
// had reached the bottom, parks the drill and clears the run's switches.
void CAutoThread::SettleStoppedRun()
{
    if (state_ == RunState::StartOfRun)
        return;
    interruptedIn_ = state_ == RunState::RaiseDrill ? afterRaise_ : state_;
    CountHoleAtBottom();
    EndPendingPause();
    ParkDrill();
    Clear(OutputFunction::MachiningLamp);
    machine_.State.DrillGo = false;
    Enter(RunState::StartOfRun);
}

// A stop after the bottom switch was seen leaves a finished hole: the bit is only rising out of
// it. Counted now, so that neither a resume nor breakpoint machining drills it a second time.
void CAutoThread::CountHoleAtBottom()
{
    if (state_ != RunState::HoleFinishing || dryRun_ || !HasStep())
        return;
    CPunchPoint& step = Step();
    if (step.Drill == 1 && DoneMarkOf(step) != kStepDone)
        CompleteStep(step);
}

// Descent and feed interrupt off, the bit sent up. When the top switch is wired the idle passes
// switch the up valves off once it is reached; without one they stay on and hold the bit up.
void CAutoThread::ParkDrill()
{
    const std::uint32_t up = Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp);
    const std::uint32_t descent = Mask(OutputFunction::FastDown) | Mask(OutputFunction::SlowDown) |
                                  Mask(OutputFunction::DrillPause) | Mask(OutputFunction::Drilling);
    drillOwned_ = false;
    const InputRead read = ReadInputs(machine_);
    const std::uint32_t word = read.Stable ? read.Word : machine_.State.InputImage.load();
    if (DrillAtTopWired() && InputActive(machine_.Params, InputFunction::DrillAtTop, word)) {
        ChangeOutputBits(machine_, 0, descent | up);
        raisePending_ = false;
        return;
    }
    ChangeOutputBits(machine_, up, descent);
    raisePending_ = DrillAtTopWired();
}

// Idle passes finish the parking raise. Whoever changes the up valves meanwhile (the drill
// buttons, a new run) takes the drill over.
void CAutoThread::FinishParkingRaise()
{
    if (!raisePending_)
        return;
    const std::uint32_t up = Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp);
    if ((machine_.State.OutputImage.load() & up) != up) {
        raisePending_ = false;
        return;
    }
    const InputRead read = ReadInputs(machine_);
    if (!read.Stable || !InputActive(machine_.Params, InputFunction::DrillAtTop, read.Word))
        return;
    ClearOutputBits(machine_, up);
    raisePending_ = false;
}

// The clock must stop before the time is banked: while it runs it adds the bank to the time
// since the run's start, and would count the banked time twice until the next start.
void CAutoThread::BankMachiningTime()
{
    MachineState& s = machine_.State;
    s.TimerRun = false;
    s.ElapsedBaseMs = s.ElapsedMs.load();
}

// Limits and drive alarms stop the run at once, as a resumable stop: once the operator has
// cleared the cause, the next start goes on where the run stopped. True when they stopped it.
bool CAutoThread::StoppedByAxes()
{
    const std::uint32_t statusX = ReadAxisStatus(machine_, kAxisX);
    const std::uint32_t statusY = ReadAxisStatus(machine_, kAxisY);
    const bool limitInput = Input(InputFunction::LimitXPlus) || Input(InputFunction::LimitXMinus) ||
                            Input(InputFunction::LimitYPlus) || Input(InputFunction::LimitYMinus);
    if (((statusX | statusY) & kLimitBits) != 0 || limitInput) {
        StopPartWay(true);
        Tell("轴碰到极限", kDefaultCaption, MessageIcon::Warning);
        return true;
    }
    if (((statusX | statusY) & Card::kDriveAlarm) == 0)
        return false;
    StopPartWay(true);
    Tell("轴驱动报警", kDefaultCaption, MessageIcon::Warning);
    return true;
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
