// A simulated machine with its executor, machining clock and a stand-in for the program view.
#include "sim/sim_rig.h"

namespace vantor {

SimRig::SimRig(const StandardMachine& build, RigTime time, Prompter& prompter, CounterStore& counters,
               Terminator& terminator, Card* front)
    : card(build.sim),
      machine("", front != nullptr ? *front : static_cast<Card&>(card), time == RigTime::Virtual ? static_cast<Clock&>(virtualClock) : steadyClock, prompter,
              counters, terminator),
      executor(machine, ExecutorProgram{program.steps, program.values}),
      timer(machine)
{
    machine.Params = build.params;
    machine.Advanced = build.advanced;
    machine.State.MonitorOn = true;
    lockstep_.Add([this] {
        ++executorPasses;
        executor.Pass();
    });
    lockstep_.Add([this] { timer.Pass(); });
    lockstep_.Add([this] { ViewPass(); });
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
    return lockstep_.RunUntil(done, timeoutMs);
}

void SimRig::PlayForMs(std::int64_t ms)
{
    lockstep_.RunForMs(ms);
}

} // namespace vantor
