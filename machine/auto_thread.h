// The automatic machining executor (CAutoThread): walks the compiled program on the machine.
#pragma once

#include "language/compiled_program.h"
#include "language/program_values.h"
#include "machine/io_functions.h"
#include "platform/prompter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

struct MachineContext;

// The executor's states. The numbers are the ones the operator window and the tests see; a
// pass in any other number does nothing.
enum class RunState : int {
    StartOfRun = 0,
    AtPoint = 1,
    HoleFinishing = 2,
    StopDrill = 3,
    AfterPoint = 4,
    StartMove = 5,
    WaitForMove = 6,
    NextStep = 7,
    HoldDownPlate = 15,
    OpenClamps = 16,
    MoveClamps = 17,
    WaitClampMove = 18,
    CloseClamps = 19,
    ReleasePlate = 20,
    WaitInputOn = 22,
    WaitInputOff = 23,
    FinalRaise = 24,
    FastDescent = 25,
    SlowDescent = 26,
    // Ours: the start of a run waits here, one 10 ms sleep a pass, until the view has redrawn,
    // so that the wait never holds a pass (a lockstep test has no other thread to clear it).
    WaitForRedraw = 100,
    // Ours: a run never moves the table before the bit is up at the top switch; a stop may have
    // left it rising, or someone may have lowered it by hand.
    RaiseDrill = 101,
};

// A message box the executor owes the operator. Boxes are shown once the pass has let go of the
// machine (ExecutorBusy clear), so that a command never waits on an operator who reads one.
struct ExecutorMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
};

// The program the executor runs: the document owns it; the executor writes only DoneMark.
struct ExecutorProgram {
    CompiledProgram& Steps;
    const ProgramValues& Values;  // program-wide values; each repositioning step carries its own travel
};

// Pass() is one pass of the executor's loop: a PassRunner repeats it on the executor thread, a
// test calls it in lockstep with the virtual clock. Every wait of a run is a state that returns
// at once when its condition is not met, except the fixed sleeps (dwell, drill stop, move delay,
// material alarm), which end early when the run flag falls.
//
// Handshake: a pass raises ExecutorBusy before it tests AutoRun and lowers it when it ends, so a
// command that cleared AutoRun and then saw ExecutorBusy clear knows that no card motion will
// follow. A run that ended, whoever ended it, is settled before the executor lets go: the drill
// is parked (descent off, bit raised), and the state it stopped in is kept so that the next start
// resumes exactly there.
class CAutoThread {
public:
    CAutoThread(MachineContext& machine, ExecutorProgram program) : machine_(machine), program_(program) {}

    void Pass();

    RunState State() const { return state_; }
    // Index of the step being executed; nullopt before the first fetch of a program.
    std::optional<std::size_t> CurrentStep() const { return current_; }
    // Index of the next step to fetch.
    std::size_t ListPosition() const { return next_; }
    // A new program was loaded: nothing of the old one may be resumed.
    void ForgetProgram();
    // A run of the loaded program was started and has not reached its end.
    bool RunUnfinished() const { return runUnfinished_; }

    // The state the last run stopped in; a resume continues from it.
    RunState InterruptedIn() const { return interruptedIn_; }

private:
    // How a repositioning has got on: the table travel it commanded with the clamps open, kept
    // across a stop so that a resumed repositioning finishes the same travel.
    struct ClampTravel {
        bool commanded = false;
        std::int32_t fromX = 0;
        std::int32_t fromY = 0;
        std::int32_t toX = 0;
        std::int32_t toY = 0;
    };

    // The pass, in its order.
    void Idle();
    void WorkingPass();
    bool RunGoing() const;
    bool SleepInRun(int ms);
    bool SafeStopDue() const;
    bool DrillCycleInProgress() const;
    void SafeStop();
    void StopPartWay(bool sudden);
    void EndRun();
    void EndPendingPause();
    void SettleStoppedRun();
    void CountHoleAtBottom();
    void ParkDrill();
    void FinishParkingRaise();
    void BankMachiningTime();
    bool StoppedByAxes();
    void ReadPassInputs();
    void ApplyOperatorSwitches();
    void DetectPause();
    bool PauseCalledFor() const;
    void SoundMaterialAlarm();
    void Tell(std::string text, std::string caption, MessageIcon icon);
    void ShowOwedMessages();

    // One function per state; Enter() is the one place the state changes.
    void Enter(RunState next)
    {
        state_ = next;
        delayRunning_ = false;
    }
    void Execute();
    void StartOfRun();
    bool RefuseStart();
    void ResumeRun();
    bool Revisits(CPunchPoint& step, RunState stoppedIn) const;
    void RaiseDrillBeforeMoving();
    void RaiseDrill();
    void StartBreakpointRun();
    bool CheckFreshRun();
    bool CheckStepInSoftLimits(const CPunchPoint& step, std::int32_t originX, std::int32_t originY,
                               std::int32_t shiftX, std::int32_t shiftY);
    bool LoadPointOutOfRange() const;
    void RecordFreshRun();
    void WaitForRedraw();
    void NextStep();
    bool DrillNeedsFinalRaise() const;
    void FinishProgram();
    void ActOnStep(CPunchPoint& step, std::optional<std::size_t> previous);
    void ActOnPlainStep(const CPunchPoint& step, std::optional<std::size_t> previous);
    void StopAtStep(const CPunchPoint& step);
    void StartMove();
    void WaitForMove();
    void WaitForInput(bool active);

    // Drill cycle and hole bookkeeping (drill_cycle.cpp).
    void AtPoint();
    bool WaitingForStart(const CPunchPoint& step) const;
    bool ClampsClosedOnPlate();
    void StartDrill(const CPunchPoint& step);
    void FastDescent();
    void SlowDescent();
    void PulseFeedInterrupt();
    void HoleFinishing();
    void CompleteStep(CPunchPoint& step);
    void StopDrill();
    void AfterPoint();
    void FinalRaise();

    // Plate repositioning (reposition_states.cpp).
    void StartRepositioning();
    void HoldDownPlate();
    void OpenClamps();
    void MoveClamps();
    void WaitClampMove();
    void CloseClamps();
    void ReleasePlate();
    // How far a repositioning step moves the table with the clamps open, which is how far the
    // clamps slide along the plate: the distance along its axis, and along X one millimetre of Y
    // as well to free the clamp jaws. Zero on both axes for a step without an axis.
    struct Travel {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    Travel TravelOf(const CPunchPoint& step) const;
    bool PlanClampTravel();
    bool RepositionDelayOver();

    // Helpers.
    CPunchPoint& Step() { return program_.Steps[*current_]; }
    bool HasStep() const { return current_.has_value() && *current_ < program_.Steps.Size(); }
    bool StepsRemain() const { return next_ < program_.Steps.Size(); }
    void SetTargetToStep(const CPunchPoint& step);
    bool Input(InputFunction function) const;  // in InputImage
    bool PassInput(InputFunction function) const;
    bool OutputOn(OutputFunction function) const;
    std::uint32_t Mask(OutputFunction function) const;
    void Set(OutputFunction function);
    void Clear(OutputFunction function);
    bool AxesStillAtTarget() const;
    std::int32_t PulsesPerMmX() const;
    std::int32_t PulsesPerMmY() const;
    bool DrillAtTopWired() const;

    MachineContext& machine_;
    ExecutorProgram program_;

    RunState state_ = RunState::StartOfRun;
    std::optional<std::size_t> current_;
    std::size_t next_ = 0;
    std::int32_t targetX_ = 0;
    std::int32_t targetY_ = 0;
    // A run of the loaded program was started and has not finished: only then can a start resume.
    // A pause while idle also offers a resume; it must not count a part nobody drilled.
    bool runUnfinished_ = false;
    bool goingToLoad_ = false;
    bool drillOwned_ = false;
    bool firstPoint_ = false;
    bool drilledHere_ = false;
    bool pausePending_ = false;
    std::int32_t pauseTimeMs_ = 0;
    bool drillOffAtPause_ = false;
    std::int32_t drillTimerStartMs_ = 0;
    std::uint32_t passInputs_ = 0;

    // The run being executed, by the number its start took (MachineState::RunNumber).
    std::uint32_t runNumber_ = 0;
    bool dryRun_ = false;                          // taken at the start of each run
    RunState interruptedIn_ = RunState::StartOfRun;
    RunState afterRaise_ = RunState::NextStep;     // where RaiseDrill goes on to
    bool singleHoleBeforePause_ = false;           // a pending pause forces single-hole mode
    bool raisePending_ = false;                    // parked drill still rising to the top switch
    bool delayRunning_ = false;                    // the repositioning delay of this state began
    std::int32_t delayStartMs_ = 0;
    ClampTravel travel_;
    std::vector<ExecutorMessage> owedMessages_;
};

} // namespace vantor
