// The options of vantor-cli run: how to play the program and which faults to rehearse.
#include "cli/run_options.h"

#include <cstdlib>
#include <string_view>

namespace vantor::cli {

const char* const kRunUsage =
    "usage: vantor-cli run [OPTIONS] FILE\n"
    "  --fast              play in virtual time, as fast as the computer goes\n"
    "  --dry               dry run: move to every point, drill nothing\n"
    "  --yes               answer Yes to the machine's questions (default: No)\n"
    "  --not-homed         the axes have not been homed since the machine was switched on\n"
    "  --wait-start        the machine waits for its start button at the first hole\n"
    "  --press-start       press the start button until the first hole is drilled\n"
    "  --pause-at N        press the pause button when N holes are drilled\n"
    "  --estop-at N        press the emergency stop when N holes are drilled\n"
    "  --alarm-at N        raise a drive alarm on X when N holes are drilled\n"
    "  --resume            after such a stop, clear the fault and start the run again\n"
    "  --halt-at-stops     end at the first program stop or tool change instead of going on\n"
    "  --limit SECONDS     give up after this much machine time (default 86400)\n";

namespace {

bool ParseCount(const char* text, std::uint32_t& value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || parsed > 0xFFFFFFFFul)
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

} // namespace

std::optional<RunOptions> ParseOptions(Args args)
{
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--dry") {
            options.dry = true;
        } else if (arg == "--yes") {
            options.yes = true;
        } else if (arg == "--not-homed") {
            options.notHomed = true;
        } else if (arg == "--wait-start") {
            options.waitStart = true;
        } else if (arg == "--press-start") {
            options.pressStart = true;
        } else if (arg == "--resume") {
            options.resume = true;
        } else if (arg == "--halt-at-stops") {
            options.haltAtStops = true;
        } else if (arg == "--limit" && hasValue) {
            char* end = nullptr;
            options.limitSeconds = std::strtod(args[++i], &end);
            if (*end != '\0' || !(options.limitSeconds > 0))
                return std::nullopt;
        } else if ((arg == "--pause-at" || arg == "--estop-at" || arg == "--alarm-at") && hasValue) {
            Injection injection;
            injection.fault = arg == "--pause-at" ? Fault::Pause
                              : arg == "--estop-at" ? Fault::EmergencyStop
                                                    : Fault::DriveAlarm;
            if (!ParseCount(args[++i], injection.atHole))
                return std::nullopt;
            options.injections.push_back(injection);
        } else if (!arg.starts_with("--") && options.file.empty()) {
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.empty())
        return std::nullopt;
    return options;
}

} // namespace vantor::cli
