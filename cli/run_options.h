// The options of vantor-cli run: how to play the program and which faults to rehearse.
#pragma once

#include "cli/commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

extern const char* const kRunUsage;

// What an injected fault does to the machine.
enum class FaultKind {
    Pause,          // the pause button, held
    PauseCommand,   // the pause command (F7)
    Stop,           // the status panel's stop (1013)
    EmergencyStop,  // the emergency stop, held
    DriveAlarm,     // the X drive raises its alarm
    Limit,          // the X+ hard limit switch is made
};

// When, within the run, a fault waits to fire after its hole count is reached.
enum class RunPhase { Any, Descent, Bottom, Rise, Move, Reposition, Wait, Clamp };

// KIND@N[:PHASE]: fires once N holes are drilled, at the first moment of PHASE from then on.
struct Injection {
    FaultKind kind = FaultKind::Pause;
    std::uint32_t atHole = 0;
    RunPhase phase = RunPhase::Any;
    bool operator==(const Injection&) const = default;
};

std::optional<Injection> ParseInjection(std::string_view text);
std::string_view FaultKindName(FaultKind kind);
std::string_view RunPhaseName(RunPhase phase);

struct RunOptions {
    std::string file;
    std::string traceFile;
    bool halCard = false;  // the HAL card instead of the simulated machine
    bool fast = false;
    bool dry = false;
    bool yes = false;
    bool notHomed = false;
    bool waitStart = false;
    bool pressStart = false;
    bool resume = false;
    bool haltAtStops = false;
    double limitSeconds = 86400;
    std::vector<Injection> injections;
};

// The options and the program file, or nothing when an option is unknown or malformed; then
// `wrong`, when given, says which argument it was.
std::optional<RunOptions> ParseOptions(Args args, std::string* wrong = nullptr);

} // namespace vantor::cli
