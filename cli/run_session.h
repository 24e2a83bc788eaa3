// vantor-cli run playing a program as an operator would: clamp, start, answer stops, resume.
#pragma once

#include "cli/run_injection.h"
#include "cli/run_interrupt.h"
#include "cli/run_options.h"
#include "cli/run_progress.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {
class SimRig;
struct MachineState;
}

namespace vantor::cli {

enum class Outcome {
    Finished,  // the program ran to its end and counted the part
    Refused,   // the first start was refused
    Stopped,   // the run stopped and was not started again
    Waiting,   // the machine waits for something nobody will give
    TimedOut,  // the time limit came first
    Interrupted,  // Ctrl-C ended it
};

const char* OutcomeText(Outcome outcome);

// Plays legs of the run until the program ends or nothing more will happen. Before the first
// start the operator closes the clamps (the status panel's clamp button) and waits for them. A
// stop the program asks for (a stop step, a tool change) is answered with F4, as the operator
// does; a stop an injected fault caused is answered only with --resume: the operator clears the
// fault, takes a moment, and presses F4.
//
// Virtual time: the workers' passes run on this thread and the command line looks at the machine
// between them. Real time: the workers run on their threads and the command line looks every
// millisecond. A run in which nothing changes says what it waits for: in virtual time it ends
// after a minute of machine time without a change; in real time it keeps waiting, as a machine
// does, until the time limit.
class RunSession {
public:
    RunSession(const RunOptions& options, SimRig& rig, RunPrompter& prompter);

    Outcome Play();
    // What the machine was waiting for when it ended Waiting (or in real time, when it was seen).
    const std::string& WaitingFor() const { return waitingFor_; }
    std::vector<std::string> Faults() const { return injector_.FiredText(); }

private:
    enum class Stretch { LegEnded, Stalled, OutOfTime, Interrupted };

    MachineState& State();
    void CloseClamps();
    bool StartLeg(bool first);
    bool Restart();
    Stretch PlayFast();
    Stretch PlayReal();
    bool LegEndedFast();
    bool LegEndedReal();
    void OperatorMoment();
    double MachineSeconds() const;

    InterruptWatch interrupt_;  // first: blocks Ctrl-C before any worker thread starts
    const RunOptions& options_;
    SimRig& rig_;
    RunPrompter& prompter_;
    Progress progress_;
    FaultInjector injector_;
    std::uint32_t partsAtStart_ = 0;
    std::uint32_t holesAtLegStart_ = 0;
    std::int32_t lineAtLegStart_ = 0;
    std::size_t alarmsAtLegStart_ = 0;
    int idleLegs_ = 0;
    std::string waitingFor_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

} // namespace vantor::cli
