// The automatic machining executor (CAutoThread): walks the compiled program on the machine.
#pragma once

#include "language/compiled_program.h"
#include "language/program_values.h"
#include "machine/io_functions.h"

#include <cstddef>
#include <cstdint>
#include <optional>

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
};

// The program the executor runs: the document owns it; the executor writes only DoneMark.
struct ExecutorProgram {
    CompiledProgram& Steps;
    const ProgramValues& Values;  // RepositionX, RepositionY: the clamp travel of a repositioning
};

// Pass() is one pass of the executor's loop: a PassRunner repeats it on the executor thread, a
// test calls it in lockstep with the virtual clock. Every wait of a run is a state that returns
// at once when its condition is not met, except the fixed sleeps (dwell, drill stop, move delay,
// material alarm) and the operator's message boxes, which hold ExecutorBusy while they last.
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

private:
    // The pass, in its order.
    void Idle();
    bool SafeStopDue() const;
    void SafeStop();
    void BankMachiningTime();
    bool StoppedByAxes();
    void ReadPassInputs();
    void ApplyOperatorSwitches();
    void DetectPause();
    bool PauseCalledFor() const;
    void SoundMaterialAlarm();

    // One function per state; Enter() is the one place the state changes.
    void Enter(RunState next) { state_ = next; }
    void Execute();
    void StartOfRun();
    bool RefuseStart();
    void StartBreakpointRun();
    bool CheckFreshRun();
    bool CheckStepInSoftLimits(const CPunchPoint& step, std::int32_t originX, std::int32_t originY,
                               bool afterReposition);
    bool LoadPointOutOfRange() const;
    void RecordFreshRun();
    void WaitForRedraw();
    void NextStep();
    void FinishProgram();
    void ActOnStep(CPunchPoint& step);
    void ActOnPlainStep(const CPunchPoint& step);
    void StopAtStep(const CPunchPoint& step);
    void StartMove();
    void WaitForMove();
    void WaitForInput(bool active);

    // Drill cycle and hole bookkeeping (drill_cycle.cpp).
    void AtPoint();
    bool WaitingForStart(const CPunchPoint& step) const;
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
    void HoldDownPlate();
    void OpenClamps();
    void MoveClamps();
    void WaitClampMove();
    void CloseClamps();
    void ReleasePlate();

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
};

} // namespace vantor
