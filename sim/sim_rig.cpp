// A simulated machine with every worker the operator program runs on it.
#include "sim/sim_rig.h"

namespace vantor {
namespace {

// The view redraws at 100 Hz; the executor's passes last at least the filter waits they make.
constexpr std::int64_t kViewPeriodUs = 10'000;
constexpr std::int64_t kLeastPassUs = 100;

} // namespace

SimRig::SimRig(const StandardMachine& build, RigTime time, Prompter& prompter, CounterStore& counters,
               Terminator& terminator, Card* front)
    : card(build.sim),
      machine("", front != nullptr ? *front : static_cast<Card&>(card),
              time == RigTime::Virtual ? static_cast<Clock&>(lockstep) : static_cast<Clock&>(realClock), prompter,
              counters, terminator),
      monitor(machine, homing),
      executor(machine, ExecutorProgram{program.steps, program.values}),
      timer(machine),
      time_(time)
{
    machine.Params = build.params;
    machine.Advanced = build.advanced;
    machine.State.MonitorOn = true;
    if (time != RigTime::Virtual)
        return;
    card.FollowTime(&lockstep);
    // The clock first, so that a worker taking up a moment sees the machining time of it.
    timerWorker_ = lockstep.Add([this] { timer.Pass(); }, kLeastPassUs);
    monitorWorker_ = lockstep.Add([this] { monitor.Pass(); }, kLeastPassUs);
    executorWorker_ = lockstep.Add(
        [this] {
            ++executorPasses;
            executor.Pass();
        },
        kLeastPassUs);
    lockstep.Add([this] { ViewPass(); }, kViewPeriodUs);
    workers_ = 4;
}

SimRig::~SimRig()
{
    StopWorkers();
    card.FollowTime(nullptr);
}

void SimRig::Load(CompiledLoad load)
{
    program = std::move(load);
    executor.ForgetProgram();
    machine.State.TotalHoles = static_cast<std::uint32_t>(program.holes);
    if (program.origin) {
        machine.State.WorkOriginX = program.origin->X;
        machine.State.WorkOriginY = program.origin->Y;
    }
    // A plate is laid for the program, its corner at the work origin.
    card.FixPlateFrame(machine.State.WorkOriginX.load(), machine.State.WorkOriginY.load());
}

void SimRig::ViewPass()
{
    while (const auto step = machine.State.Drilled.TakeOldest())
        drawn.push_back(*step);
    machine.State.RedrawRequest = false;
}

bool SimRig::PlayUntilStopped(std::int64_t timeoutMs)
{
    // Until the executor has also seen the end and gone idle, as it has long before an operator
    // could press start again.
    return PlayUntil(
        [this] {
            const MachineState& s = machine.State;
            return !s.AutoRun.load() && !s.ExecutorBusy.load() && executor.State() == RunState::StartOfRun;
        },
        timeoutMs);
}

bool SimRig::PlayUntil(const std::function<bool()>& done, std::int64_t timeoutMs)
{
    const std::int64_t end = lockstep.NowUs() + timeoutMs * 1000;
    while (!done()) {
        if (lockstep.NowUs() >= end)
            return false;
        PlayPass(end);
    }
    return true;
}

void SimRig::PlayForMs(std::int64_t ms)
{
    const std::int64_t end = lockstep.NowUs() + ms * 1000;
    while (lockstep.NowUs() < end)
        PlayPass(end);
}

void SimRig::PlayPass(std::int64_t endUs)
{
    lockstep.RunPass();
    const int worker = lockstep.LastWorker();
    passedSinceJump_ |= 1u << worker;
    const FastForward::Worker who = worker == executorWorker_  ? FastForward::Worker::Executor
                                    : worker == monitorWorker_ ? FastForward::Worker::Monitor
                                                               : FastForward::Worker::Other;
    fastForward_.AfterPass(who, lockstep.LastPassStartUs(), lockstep.LastPassEndUs(), lockstep.NowUs());
    if (!skipQuiet_)
        return;
    const std::optional<std::int64_t> quiet = fastForward_.QuietUntil(lockstep.NowUs());
    if (!quiet)
        return;
    // Every worker looks at the machine between two jumps, and no jump passes the wake-up of a
    // worker that has not: one sleeping inside a pass (a dwell) wakes when it would have.
    std::int64_t until = std::min(*quiet, endUs);
    for (int w = 0; w < workers_; ++w)
        if ((passedSinceJump_ & (1u << w)) == 0)
            until = std::min(until, lockstep.WakeUs(w));
    if (until <= lockstep.NowUs())
        return;
    lockstep.JumpTo(card.AdvanceUntilChange(until));
    passedSinceJump_ = 0;
    fastForward_.Jumped();
}

std::int64_t SimRig::NowUs() const
{
    return time_ == RigTime::Virtual ? lockstep.NowUs() : card.NowUs();
}

void SimRig::StartWorkers()
{
    if (time_ != RigTime::Real || driver_)
        return;
    driver_.emplace(card);
    monitorRunner_.emplace([this] { monitor.Pass(); });
    executorRunner_.emplace([this] {
        ++executorPasses;
        executor.Pass();
    });
    timerRunner_.emplace([this] { timer.Pass(); });
    driver_->Start();
    timerRunner_->Start();
    monitorRunner_->Start();
    executorRunner_->Start();
}

void SimRig::WithExecutorHeld(const std::function<void()>& look)
{
    const bool running = executorRunner_.has_value();
    if (running)
        executorRunner_->Stop();
    look();
    if (running)
        executorRunner_->Start();
}

// The executor first, the clock and the machine last, as the program stops its workers.
void SimRig::StopWorkers()
{
    if (executorRunner_)
        executorRunner_->Stop();
    if (monitorRunner_)
        monitorRunner_->Stop();
    if (timerRunner_)
        timerRunner_->Stop();
    if (driver_)
        driver_->Stop();
    executorRunner_.reset();
    monitorRunner_.reset();
    timerRunner_.reset();
    driver_.reset();
}

} // namespace vantor
