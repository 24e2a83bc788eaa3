// The options of vantor-cli run: how to play the program and which faults to rehearse.
#pragma once

#include "cli/commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor::cli {

extern const char* const kRunUsage;

enum class Fault { Pause, EmergencyStop, DriveAlarm };

struct Injection {
    Fault fault = Fault::Pause;
    std::uint32_t atHole = 0;
    bool fired = false;
};

struct RunOptions {
    std::string file;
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

// The options and the program file, or nothing when an option is unknown or malformed.
std::optional<RunOptions> ParseOptions(Args args);

} // namespace vantor::cli
