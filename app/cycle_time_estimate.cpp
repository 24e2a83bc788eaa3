// How long a compiled program takes to machine: the executor's walk through the steps, replayed on
// a model of the machine's clock instead of the machine.
#include "app/cycle_time_estimate.h"

#include "app/move_time.h"
#include "machine/io_functions.h"
#include "machine/pulse_counts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vantor {
namespace {

// The executor's own fixed waits: the start of a fresh run waits for one redraw of the view (it
// polls every 10 ms), a dry run stands 100 ms at each point, and a pass that commanded a move
// sleeps 1 ms before it looks at the axes.
constexpr double kRedrawWaitMs = 10;
constexpr double kDryRunPointMs = 100;
constexpr double kMoveWaitSleepMs = 1;
// A pass of the executor lasts at least this long.
constexpr double kLeastPassMs = 0.1;

// The drill head as valves move it: standing, or rising at the fast rate (the cycle always
// opens both up valves, and fast wins). A descent is worked out in one go by the cycle.
struct HeadMotion {
    double height = 0;
    double sinceMs = 0;
    bool rising = false;
};

// A clamp or hold-down: its valve and how far it has travelled towards closed, in ms.
struct Pneumatic {
    double travelMs = 0;
    double progressMs = 0;
    double sinceMs = 0;
    bool valve = false;

    double ProgressAt(double t) const
    {
        const double moved = t - sinceMs;
        return valve ? std::min(travelMs, progressMs + moved) : std::max(0.0, progressMs - moved);
    }
    void Switch(double t, bool on)
    {
        progressMs = ProgressAt(t);
        sinceMs = t;
        valve = on;
    }
    // When it reaches the end its valve drives it to.
    double EndAt(double t) const
    {
        const double p = ProgressAt(t);
        return t + (valve ? travelMs - p : p);
    }
};

class CycleWalker {
public:
    CycleWalker(const CompiledProgram& steps, const MachineParams& params, const AdvancedSettings& advanced,
                const MachineTimings& timings, const EstimateStart& start, bool perStep)
        : steps_(steps), p_(params), a_(advanced), m_(timings), start_(start)
    {
        passMs_ = std::max(kLeastPassMs, (2.0 * advanced.DedicatedFilterUs + advanced.GeneralFilterUs) / 1000.0);
        feed_ = FeedInterruptOf(params.DrillTimeMs, params.DrillPauseMs);
        posX_ = start.tableX;
        posY_ = start.tableY;
        originX_ = start.workOriginX;
        originY_ = start.workOriginY;
        head_.height = std::clamp(start.headHeight, timings.headBottom, timings.headTop);
        clamp_.travelMs = std::max(timings.clampTravelMs, 0.001);
        clamp_.valve = start.clampsClosed;
        clamp_.progressMs = start.clampsClosed ? clamp_.travelMs : 0;
        holdDown_.travelMs = std::max(timings.holdDownTravelMs, 0.001);
        if (perStep)
            result_.stepDoneMs.assign(steps.Size(), 0.0);
    }

    CycleTimeEstimate Run();

private:
    // Bookkeeping: every millisecond goes to one part of the breakdown.
    void Spend(double& part, double ms)
    {
        if (!std::isfinite(ms)) {
            result_.endless = true;
            return;
        }
        ms = std::max(0.0, ms);
        part += ms;
        t_ += ms;
    }
    void Pass(double& part) { Spend(part, passMs_); }
    void Done(std::size_t index)
    {
        if (!result_.stepDoneMs.empty())
            result_.stepDoneMs[index] = t_;
    }
    bool Wired(InputFunction function) const
    {
        return p_.InputMask[static_cast<std::size_t>(function)] != 0;
    }

    // The run's legs.
    void StartLeg(bool fresh);
    void EndLeg();
    void Finish();
    void Walk(std::size_t index);
    void PlainStep(std::size_t index);
    bool StopsHere(const CPunchPoint& step) const;

    // Moves and arrivals.
    void MoveTo(std::int32_t x, std::int32_t y, double speedFactor);
    void Arrive(std::size_t index);
    void ClampStep(const CPunchPoint& step);
    void DryRunPoint(std::size_t index);
    void DrillCycle(std::size_t index);
    void Descend(double& part);
    void AfterPoint(std::size_t index, double& part);
    void RaiseToTop(double& part);

    // Repositioning.
    void Reposition(const CPunchPoint& step);
    void WaitFor(double& part, double readyAt, bool wired);

    // The head.
    double HeightAt(double t) const
    {
        if (!head_.rising)
            return head_.height;
        return std::min(m_.headTop, head_.height + m_.headFastRate * (t - head_.sinceMs) / 1000.0);
    }
    bool AtTop(double t) const
    {
        return Wired(InputFunction::DrillAtTop) && HeightAt(t) >= m_.headTop - m_.headTopSwitchBand;
    }
    void HeadRising(bool rising)
    {
        head_.height = HeightAt(t_);
        head_.sinceMs = t_;
        head_.rising = rising;
    }

    std::int32_t TargetX(const CPunchPoint& step) const { return AddPulses(SubtractPulses(step.X, shiftX_), originX_); }
    std::int32_t TargetY(const CPunchPoint& step) const { return AddPulses(SubtractPulses(step.Y, shiftY_), originY_); }

    const CompiledProgram& steps_;
    const MachineParams& p_;
    const AdvancedSettings& a_;
    const MachineTimings& m_;
    const EstimateStart& start_;
    CycleTimeEstimate result_;
    double passMs_ = kLeastPassMs;
    FeedInterrupt feed_;

    double t_ = 0;
    std::int32_t posX_ = 0, posY_ = 0;
    std::int32_t originX_ = 0, originY_ = 0;
    std::int32_t shiftX_ = 0, shiftY_ = 0;
    std::int32_t g25OriginX_ = 0, g25OriginY_ = 0, g25PosX_ = 0, g25PosY_ = 0;
    HeadMotion head_;
    Pneumatic clamp_;
    Pneumatic holdDown_;
    bool drilling_ = false;  // the drill runs on from the previous hole
    bool drillGo_ = true;
    bool firstPoint_ = true;
};

CycleTimeEstimate CycleWalker::Run()
{
    StartLeg(true);
    for (std::size_t i = 0; i < steps_.Size() && !result_.endless; ++i)
        Walk(i);
    if (!result_.endless)
        Finish();
    result_.totalMs = t_;
    return result_;
}

void CycleWalker::StartLeg(bool fresh)
{
    Pass(result_.otherMs);
    firstPoint_ = true;
    drilling_ = false;
    drillGo_ = a_.WaitStartAtFirstPoint == 0;
    if (Wired(InputFunction::DrillAtTop) && !AtTop(t_))
        RaiseToTop(result_.otherMs);
    if (!fresh)
        return;
    g25OriginX_ = originX_;
    g25OriginY_ = originY_;
    g25PosX_ = posX_;
    g25PosY_ = posY_;
    Spend(result_.otherMs, kRedrawWaitMs + 2 * passMs_);
}

// The clock stops with the run. Meanwhile the parked drill rises to the top and the clamps reach
// the ends their valves drive them to.
void CycleWalker::EndLeg()
{
    ++result_.operatorStops;
    drilling_ = false;
    const double parked = Wired(InputFunction::DrillAtTop) ? m_.headTop - m_.headTopSwitchBand : m_.headTop;
    head_.height = std::max(HeightAt(t_), parked);
    head_.rising = false;
    head_.sinceMs = t_;
    clamp_.progressMs = clamp_.valve ? clamp_.travelMs : 0;
    clamp_.sinceMs = t_;
    holdDown_.progressMs = holdDown_.valve ? holdDown_.travelMs : 0;
    holdDown_.sinceMs = t_;
}

void CycleWalker::Walk(std::size_t index)
{
    const CPunchPoint& step = steps_[index];
    Pass(result_.otherMs);
    if (step.Kind == kKindSetCoordinates) {
        if (p_.PositioningMode != 1) {
            originX_ = SubtractPulses(posX_, step.X);
            originY_ = SubtractPulses(posY_, step.Y);
        }
        Done(index);
        return;
    }
    if (step.Kind == kKindReturnToStart) {
        originX_ = g25OriginX_;
        originY_ = g25OriginY_;
        MoveTo(g25PosX_, g25PosY_, step.SpeedFactor);
        Arrive(index);
        return;
    }
    if (step.Kind == kKindWaitInputOn || step.Kind == kKindWaitInputOff) {
        ++result_.inputWaits;
        Pass(result_.otherMs);
    }
    if (step.Kind == kKindOutputOn || step.Kind == kKindOutputOff || step.Kind == kKindWaitInputOn ||
        step.Kind == kKindWaitInputOff) {
        Done(index);
        return;
    }
    if (step.Kind == kKindReposition) {
        Reposition(step);
        Done(index);
        return;
    }
    PlainStep(index);
}

// A stop step ends the run; a tool prompt for tool 0 does not stop. A stop without a text is
// moved to after the restart, a tool change is not.
bool CycleWalker::StopsHere(const CPunchPoint& step) const
{
    return step.Param == -1 && (step.Kind.Empty() || step.Tool != 0);
}

void CycleWalker::PlainStep(std::size_t index)
{
    const CPunchPoint& step = steps_[index];
    if (StopsHere(step)) {
        EndLeg();
        StartLeg(false);
        if (!step.Kind.Empty()) {
            Done(index);
            return;
        }
    } else if (step.Param > 0) {
        drilling_ = false;
        Spend(result_.dwellsMs, step.Param);
    }
    MoveTo(TargetX(step), TargetY(step), step.SpeedFactor);
    Arrive(index);
}

// The pass that commands the move sleeps 1 ms; the pass after the arrival sees it.
void CycleWalker::MoveTo(std::int32_t x, std::int32_t y, double speedFactor)
{
    const TableMove move{posX_, posY_, x, y, speedFactor};
    const double ms = ExecutorMoveSeconds(move, p_, a_) * 1000.0;
    Pass(result_.movesMs);
    Spend(result_.movesMs, std::max(ms, kMoveWaitSleepMs));
    Pass(result_.movesMs);
    posX_ = x;
    posY_ = y;
}

void CycleWalker::Arrive(std::size_t index)
{
    const CPunchPoint& step = steps_[index];
    if (step.Drill == 1 && !drilling_ && (!drillGo_ || (firstPoint_ && a_.WaitStartAtFirstPoint != 0))) {
        // The operator's start button; the clock runs meanwhile, but for how long nobody knows.
        ++result_.startWaits;
        drillGo_ = true;
        firstPoint_ = false;
    }
    if (start_.dryRun) {
        DryRunPoint(index);
        return;
    }
    if (step.Kind == kKindClampClose || step.Kind == kKindClampOpen) {
        ClampStep(step);
    }
    if (step.Drill != 1) {
        Pass(result_.otherMs);
        Done(index);
        return;
    }
    DrillCycle(index);
}

// Closing waits for the clamps to hold (their feedback, or the set delay without it); opening
// does not wait.
void CycleWalker::ClampStep(const CPunchPoint& step)
{
    if (step.Kind == kKindClampOpen) {
        clamp_.Switch(t_, false);
        return;
    }
    if (!clamp_.valve)
        clamp_.Switch(t_, true);
    if (a_.SkipClampReleaseCheck != 0) {
        Spend(result_.clampsMs, std::max(0, a_.RepositionDelayMs) + passMs_);
        return;
    }
    if (!Wired(InputFunction::ClampClosed))
        return;
    Spend(result_.clampsMs, clamp_.EndAt(t_) - t_ + passMs_);
}

// A dry run stands at every point, then goes through the hole's end, the drill stop when the
// drill would stop, and the move delay; clamps are not switched and nothing is drilled.
void CycleWalker::DryRunPoint(std::size_t index)
{
    const CPunchPoint& step = steps_[index];
    Pass(result_.drillingMs);
    Spend(result_.drillingMs, kDryRunPointMs + passMs_);
    if (step.Drill == 1)
        ++result_.holes;
    if (step.StopAfter != 0)
        Spend(result_.drillingMs, passMs_ + std::max(0, p_.PauseAfterDrillStopMs));
    Done(index);
    AfterPoint(index, result_.drillingMs);
}

// At the point: a fast descent when the head is at the top, else a slow one from where it
// stands; the feed interrupt holds the slow feed; the bottom sends the head up, and the cycle ends
// at the slow point on the way up. Continuous drilling leaves it rising; otherwise it stops there.
void CycleWalker::DrillCycle(std::size_t index)
{
    const CPunchPoint& step = steps_[index];
    double& part = result_.drillingMs;
    Descend(part);
    if (!Wired(InputFunction::SyncSignal2)) {
        result_.endless = true;
        return;
    }
    Spend(part, (m_.headSlowPoint - m_.headBottom) / m_.headFastRate * 1000.0 + passMs_);
    ++result_.holes;
    Done(index);
    drilling_ = true;
    const bool continuous = step.StopAfter == 0 && !start_.singleHole;
    if (!continuous) {
        Pass(part);
        HeadRising(false);
        drilling_ = false;
        Spend(part, std::max(0, p_.PauseAfterDrillStopMs));
    }
    AfterPoint(index, part);
}

void CycleWalker::Descend(double& part)
{
    const bool fast = AtTop(t_);
    Pass(part);
    HeadRising(false);
    double height = head_.height;
    if (fast) {
        if (!Wired(InputFunction::DrillAtSlowPoint)) {
            result_.endless = true;
            return;
        }
        const double fastMs = std::max(0.0, height - m_.headSlowPoint) / m_.headFastRate * 1000.0;
        Spend(part, fastMs + passMs_);
        // The head runs on fast until the executor switches to the slow valve.
        height = std::max(m_.headBottom, std::min(height, m_.headSlowPoint) - m_.headFastRate * passMs_ / 1000.0);
    }
    if (!Wired(InputFunction::DrillAtBottom)) {
        result_.endless = true;
        return;
    }
    const double feedMs = std::max(0.0, height - m_.headBottom) / m_.headSlowRate * 1000.0;
    Spend(part, InterruptedFeedMs(feedMs, feed_) + passMs_);
    head_.height = m_.headBottom;
    head_.sinceMs = t_;
    head_.rising = true;
}

void CycleWalker::AfterPoint(std::size_t index, double& part)
{
    Spend(part, passMs_ + std::max(0, p_.MoveDelayMs));
    firstPoint_ = false;
    if (index + 1 < steps_.Size())
        return;
    // The last point: the drill goes up before the run ends.
    HeadRising(true);
    if (!Wired(InputFunction::DrillAtTop)) {
        result_.endless = true;
        return;
    }
    RaiseToTop(part);
    HeadRising(false);
}

void CycleWalker::RaiseToTop(double& part)
{
    HeadRising(true);
    const double below = m_.headTop - m_.headTopSwitchBand - HeightAt(t_);
    Spend(part, std::max(0.0, below) / m_.headFastRate * 1000.0 + passMs_);
}

// The end of the program: the drill parked at the top, then on an automatically positioned,
// homed machine the move to the loading point.
void CycleWalker::Finish()
{
    Pass(result_.otherMs);
    const bool upValves = head_.rising;
    if (Wired(InputFunction::DrillAtTop) && (upValves || !AtTop(t_))) {
        RaiseToTop(result_.otherMs);
        HeadRising(false);
        Pass(result_.otherMs);
    }
    if (p_.LoadPointOn != 0 && p_.PositioningMode == 1 && start_.homedX && start_.homedY) {
        const double factor = steps_.Empty() ? 1.0 : steps_[steps_.Size() - 1].SpeedFactor;
        MoveTo(p_.LoadPointX, p_.LoadPointY, factor);
        Pass(result_.otherMs);
    }
}

void CycleWalker::WaitFor(double& part, double readyAt, bool wired)
{
    if (!wired) {
        result_.endless = true;
        return;
    }
    Spend(part, std::max(0.0, readyAt - t_) + passMs_);
}

// Hold the plate down, open the clamps, carry them along the plate with the table, close them,
// release the plate. Without clamp feedback the set delay stands in for it.
void CycleWalker::Reposition(const CPunchPoint& step)
{
    if (step.Axis != kRepositionAlongX && step.Axis != kRepositionAlongY) {
        result_.endless = true;  // the run stops with an error
        return;
    }
    const std::int32_t travelX = step.Axis == kRepositionAlongX ? step.Param : 0;
    const std::int32_t travelY = step.Axis == kRepositionAlongX
                                     ? static_cast<std::int32_t>(p_.YPulsesPerRev / p_.YScrewLead)
                                     : step.Param;
    if (start_.dryRun) {
        shiftX_ = AddPulses(shiftX_, travelX);
        shiftY_ = AddPulses(shiftY_, travelY);
        return;
    }
    double& part = result_.repositioningMs;
    const bool skipCheck = a_.SkipClampReleaseCheck != 0;
    const double delayMs = std::max(0, a_.RepositionDelayMs);
    Pass(part);
    holdDown_.Switch(t_, true);
    WaitFor(part, holdDown_.EndAt(t_), Wired(InputFunction::HoldDownClosed));
    clamp_.Switch(t_, false);
    Pass(part);
    if (skipCheck)
        Spend(part, delayMs + passMs_);
    else
        WaitFor(part, clamp_.EndAt(t_), Wired(InputFunction::ClampOpen));
    if (result_.endless)
        return;
    const TableMove travel{posX_, posY_, SubtractPulses(posX_, travelX), SubtractPulses(posY_, travelY), 1.0};
    Spend(part, ClampTravelSeconds(travel, p_) * 1000.0 + passMs_);
    posX_ = travel.toX;
    posY_ = travel.toY;
    Pass(part);
    clamp_.Switch(t_, true);
    if (skipCheck) {
        Spend(part, delayMs + passMs_);
    } else {
        WaitFor(part, clamp_.EndAt(t_), Wired(InputFunction::ClampClosed));
    }
    holdDown_.Switch(t_, false);
    if (skipCheck)
        Pass(part);
    WaitFor(part, holdDown_.EndAt(t_), Wired(InputFunction::HoldDownOpen));
    shiftX_ = AddPulses(shiftX_, travelX);
    shiftY_ = AddPulses(shiftY_, travelY);
}

} // namespace

CycleTimeEstimate EstimateCycleTime(const CompiledProgram& steps, const MachineParams& params,
                                    const AdvancedSettings& advanced, const MachineTimings& timings,
                                    const EstimateStart& start, bool perStep)
{
    return CycleWalker(steps, params, advanced, timings, start, perStep).Run();
}

EstimateStart StartAtMachineZero(const MachineState& state, const MachineTimings& timings)
{
    EstimateStart start;
    start.workOriginX = state.WorkOriginX.load();
    start.workOriginY = state.WorkOriginY.load();
    start.headHeight = timings.headTop;
    return start;
}

} // namespace vantor
