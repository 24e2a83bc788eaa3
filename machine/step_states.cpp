// Walking the program: the next step and its action, the moves, the input waits, the end of a run.
#include "machine/auto_thread.h"

#include "config/counter_values.h"
#include "machine/card.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "machine/machine_io.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include <cmath>
#include <cstdlib>

namespace vantor {

namespace {

// The bit of an input or output point number (1 to 32) in a signal word; an impossible number
// has none, so its wait never ends and its switch changes nothing.
std::uint32_t PointBit(std::int32_t point)
{
    if (point < 1 || point > 32)
        return 0;
    return 1u << (point - 1);
}

} // namespace

void CAutoThread::NextStep()
{
    if (!StepsRemain()) {
        if (DrillNeedsFinalRaise()) {
            // A program that ends on an action step (a return to start, a clamp, an output)
            // leaves the drill as continuous drilling left it: raise it before the run ends.
            SetOutputBits(machine_, Mask(OutputFunction::SlowUp) | Mask(OutputFunction::FastUp));
            Enter(RunState::FinalRaise);
            return;
        }
        FinishProgram();
        return;
    }
    const std::optional<std::size_t> previous = current_;
    current_ = next_++;
    CPunchPoint& step = Step();
    if (step.Drill == 1)
        drilledHere_ = false;
    ActOnStep(step, previous);
}

// The drill is not parked at the top with its valves off. Without a top switch nothing can tell,
// and the run ends as it is.
bool CAutoThread::DrillNeedsFinalRaise() const
{
    if (machine_.Params.InputMask[static_cast<std::size_t>(InputFunction::DrillAtTop)] == 0)
        return false;
    const bool upValvesOn = OutputOn(OutputFunction::SlowUp) || OutputOn(OutputFunction::FastUp);
    return upValvesOn || !Input(InputFunction::DrillAtTop);
}

// The last step is done: on an automatically positioned, homed machine the table first goes to
// the loading point, and only the arrival there counts the part.
void CAutoThread::FinishProgram()
{
    MachineState& s = machine_.State;
    const MachineParams& p = machine_.Params;
    Clear(OutputFunction::MachiningLamp);
    if (p.LoadPointOn != 0 && p.PositioningMode == 1 && s.HomedX.load() && s.HomedY.load() && !goingToLoad_) {
        goingToLoad_ = true;
        targetX_ = p.LoadPointX;
        targetY_ = p.LoadPointY;
        Enter(RunState::StartMove);
        return;
    }
    runUnfinished_ = false;
    // A dry run drilled nothing: it makes no part.
    if (!dryRun_)
        ++s.PartsDone;
    s.RepositionShiftX = 0;
    s.RepositionShiftY = 0;
    s.Repositioned = false;
    travel_ = {};
    s.CurrentLine = 0;
    s.Mode = 0;
    s.ResumeAvailable = false;
    s.BreakpointHoles = 0;
    EndRun();
    SaveCounters(machine_, CountersAll);
}

void CAutoThread::ActOnStep(CPunchPoint& step, std::optional<std::size_t> previous)
{
    MachineState& s = machine_.State;
    if (step.Kind == kKindSetCoordinates) {
        if (machine_.Params.PositioningMode != 1) {
            s.WorkOriginX = s.MachinePosX.load() - step.X;
            s.WorkOriginY = s.MachinePosY.load() - step.Y;
        }
        return;
    }
    if (step.Kind == kKindReturnToStart) {
        s.WorkOriginX = s.G25OriginX.load();
        s.WorkOriginY = s.G25OriginY.load();
        targetX_ = s.G25PosX.load();
        targetY_ = s.G25PosY.load();
        Enter(RunState::StartMove);
        return;
    }
    // Output steps name an output point, not a meaning.
    if (step.Kind == kKindOutputOn) {
        SetOutputBits(machine_, PointBit(step.Param));
        return;
    }
    if (step.Kind == kKindOutputOff) {
        ClearOutputBits(machine_, PointBit(step.Param));
        return;
    }
    if (step.Kind == kKindWaitInputOn) {
        Enter(RunState::WaitInputOn);
        return;
    }
    if (step.Kind == kKindWaitInputOff) {
        Enter(RunState::WaitInputOff);
        return;
    }
    if (step.Kind == kKindReposition) {
        StartRepositioning();
        return;
    }
    ActOnPlainStep(step, previous);
}

// Points, clamp steps and prompts: a stop, a dwell or nothing, then the move to the step. A
// dwell cut short by a stop is given back, so that the resumed run dwells again.
void CAutoThread::ActOnPlainStep(const CPunchPoint& step, std::optional<std::size_t> previous)
{
    if (step.Param == -1) {
        StopAtStep(step);
    } else if (step.Param != 0) {
        Clear(OutputFunction::Drilling);
        drillOwned_ = false;
        if (!SleepInRun(step.Param)) {
            next_ = *current_;
            current_ = previous;
            return;
        }
    }
    SetTargetToStep(step);
    Enter(RunState::StartMove);
}

// A program stop, or a tool change the operator must make; the next start resumes after it. A
// prompt for the default tool (tool 0) does not stop.
void CAutoThread::StopAtStep(const CPunchPoint& step)
{
    MachineState& s = machine_.State;
    s.TimerRun = false;
    if (!step.Kind.Empty() && step.Tool == 0)
        return;
    s.Mode = 0;
    s.ResumeAvailable = true;
    s.BreakpointHoles = s.HolesDrilled.load();
    BankMachiningTime();
    EndRun();
    if (!step.Kind.Empty())
        Tell(std::string(step.Kind.Text()), kDefaultCaption, MessageIcon::None);
}

void CAutoThread::StartMove()
{
    MachineState& s = machine_.State;
    const MachineParams& p = machine_.Params;
    if (HasStep())
        s.CurrentLine = Step().Line;
    if (targetX_ == s.MachinePosX.load() && targetY_ == s.MachinePosY.load()) {
        Enter(RunState::WaitForMove);
        return;
    }
    Card& card = machine_.MotionCard;
    const double dx = std::abs(static_cast<double>(targetX_) - card.GetPos(kAxisX)) * p.XScrewLead / p.XPulsesPerRev;
    const double dy = std::abs(static_cast<double>(targetY_) - card.GetPos(kAxisY)) * p.YScrewLead / p.YPulsesPerRev;
    double f = HasStep() ? Step().SpeedFactor : 1.0;
    // Short hops between close holes run slower in proportion, down to a tenth of the speed.
    const double d = std::hypot(dx, dy);
    const double smallStep = 0.9 * p.MaxChainStep;
    if (p.SlowSmallSteps != 0 && d < smallStep && f == 1.0) {
        f = d / smallStep;
        if (f < 0.1)
            f = 0.1;
    }
    const bool separate = machine_.Advanced.SeparateXYMoves != 0 || std::abs(dx) < 10 || std::abs(dy) < 10 ||
                          std::abs(dx / dy) < 0.0001 || std::abs(dy / dx) < 0.0001;
    // Once the run flag has fallen nothing more moves; the resumed run starts this move again.
    if (!RunGoing())
        return;
    if (separate) {
        if (targetX_ != s.MachinePosX.load())
            card.TMove(kAxisX, f * p.MachiningSpeed, f * p.MachiningAccel, targetX_);
        if (targetY_ != s.MachinePosY.load())
            card.TMove(kAxisY, f * p.MachiningSpeed, f * p.MachiningAccel, targetY_);
    } else {
        // The machining speed is an X rate: the Y share is converted to Y pulses.
        const double h = std::hypot(dx, dy);
        const double vx = p.MachiningSpeed * dx / h;
        const double vy = p.MachiningSpeed * (dy / h) * p.XScrewLead / p.XPulsesPerRev * p.YPulsesPerRev / p.YScrewLead;
        card.LineMove(kAxisX, targetX_, kAxisY, targetY_, p.StartSpeed, f * std::hypot(vx, vy), f * p.MachiningAccel);
    }
    Enter(RunState::WaitForMove);
}

// A move stopped short of its target (a stop from elsewhere) keeps the executor here.
void CAutoThread::WaitForMove()
{
    if (!AxesStillAtTarget())
        return;
    Enter(goingToLoad_ ? RunState::NextStep : RunState::AtPoint);
}

void CAutoThread::WaitForInput(bool active)
{
    if (!HasStep())
        return;
    const bool on = (machine_.State.InputImage.load() & PointBit(Step().Param)) != 0;
    if (on == active)
        Enter(RunState::NextStep);
}

} // namespace vantor
