// The options of vantor-cli run: how to play the program and which faults to rehearse.
#include "cli/run_options.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace vantor::cli {

// Turns the command line into a RunOptions, or into nothing at the first argument that does not
// fit. ParseOptions walks the arguments once, taking a value along with the options that need one,
// and passes fault descriptions to ParseInjection; the shorthand options are rewritten into the
// same KIND@N text, so there is one parser for faults. The two name tables serve both directions,
// from text to enum while parsing and from enum to text for reports. A new option needs a branch
// in ParseOptions and a line in this text.
const char* const kRunUsage =
    "usage: vantor-cli run [OPTIONS] FILE\n"
    "  --card sim|hal      the simulated machine (default), or a machine through HAL in real time\n"
    "                      (its rig must be up; only --yes --dry --not-homed --limit apply)\n"
    "  --fast              play in virtual time, as fast as the computer goes\n"
    "  --trace FILE        write what the machine did to the plate, one record a line\n"
    "  --inject KIND@N[:PHASE]\n"
    "                      fault once N holes are drilled, at the first moment of PHASE after;\n"
    "                      KIND: pause pause-command stop estop alarm limit;\n"
    "                      PHASE: descent bottom rise move reposition wait clamp (repeatable)\n"
    "  --pause-at N        the same as --inject pause@N\n"
    "  --estop-at N        the same as --inject estop@N\n"
    "  --alarm-at N        the same as --inject alarm@N\n"
    "  --resume            after such a fault, clear it and press F4 as an operator would\n"
    "  --dry               dry run: move to every point, drill nothing\n"
    "  --yes               answer Yes to the machine's questions (default: No)\n"
    "  --not-homed         the axes have not been homed since the machine was switched on\n"
    "  --wait-start        the machine waits for its start button at the first hole\n"
    "  --press-start       press the start button until the first hole is drilled\n"
    "  --halt-at-stops     end at the first program stop or tool change instead of going on\n"
    "  --limit SECONDS     give up after this much machine time (default 86400)\n";

namespace {

// The spellings accepted before the "@" and returned by FaultKindName. A kind without a row could
// be neither injected by name nor named in a report.
constexpr std::array<std::pair<std::string_view, FaultKind>, 6> kKinds = {{
    {"pause", FaultKind::Pause},
    {"pause-command", FaultKind::PauseCommand},
    {"stop", FaultKind::Stop},
    {"estop", FaultKind::EmergencyStop},
    {"alarm", FaultKind::DriveAlarm},
    {"limit", FaultKind::Limit},
}};

// RunPhase::Any has no row: it is what an injection without ":PHASE" keeps, so it cannot be
// written out and its name is empty.
constexpr std::array<std::pair<std::string_view, RunPhase>, 7> kPhases = {{
    {"descent", RunPhase::Descent},
    {"bottom", RunPhase::Bottom},
    {"rise", RunPhase::Rise},
    {"move", RunPhase::Move},
    {"reposition", RunPhase::Reposition},
    {"wait", RunPhase::Wait},
    {"clamp", RunPhase::Clamp},
}};

// Accepts plain decimal digits only, with no sign or space, and leaves `value` untouched on
// failure.
bool ParseCount(std::string_view text, std::uint32_t& value)
{
    // Ten digits are enough for 4294967295, the largest count, and the largest ten-digit number
    // still fits the 64-bit sum, so the loop cannot overflow before the range test.
    if (text.empty() || text.size() > 10)
        return false;
    std::uint64_t parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        parsed = parsed * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (parsed > 0xFFFFFFFFu)
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

std::optional<Injection> Shorthand(std::string_view option, std::string_view count)
{
    // The caller passes just the three shorthand options, so what is neither pause nor estop is
    // alarm: "--estop-at" with "12" becomes "estop@12".
    const std::string_view kind = option == "--pause-at" ? "pause" : option == "--estop-at" ? "estop" : "alarm";
    return ParseInjection(std::string(kind) + "@" + std::string(count));
}

} // namespace

// Splits at the first "@", then at the first ":" after it. "pause@5:rise" gives the kind "pause",
// the phase "rise" and the count "5"; without a colon the whole rest is the count.
std::optional<Injection> ParseInjection(std::string_view text)
{
    const auto at = text.find('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    Injection injection;
    const std::string_view kind = text.substr(0, at);
    const auto known = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& k) { return k.first == kind; });
    if (known == kKinds.end())
        return std::nullopt;
    injection.kind = known->second;
    std::string_view rest = text.substr(at + 1);
    const auto colon = rest.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view phase = rest.substr(colon + 1);
        const auto named = std::find_if(kPhases.begin(), kPhases.end(), [&](const auto& p) { return p.first == phase; });
        // An empty phase, as in "pause@5:", is not in the table either and is refused.
        if (named == kPhases.end())
            return std::nullopt;
        injection.phase = named->second;
        // Cuts the phase off, since ParseCount refuses anything but digits.
        rest = rest.substr(0, colon);
    }
    if (!ParseCount(rest, injection.atHole))
        return std::nullopt;
    return injection;
}

std::string_view FaultKindName(FaultKind kind)
{
    for (const auto& [name, k] : kKinds)
        if (k == kind)
            return name;
    return "";
}

std::string_view RunPhaseName(RunPhase phase)
{
    for (const auto& [name, p] : kPhases)
        if (p == phase)
            return name;
    return "";
}

// `wrong` is meaningful only when nothing is returned: after a success it may still hold the text
// prepared for the last argument.
std::optional<RunOptions> ParseOptions(Args args, std::string* wrong)
{
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An option that needs a value but comes last matches none of the value branches and ends
        // in the final else, where it is refused.
        const bool hasValue = i + 1 < args.size();
        // Prepared before the argument is examined, so each early return below can leave at once.
        // "--inject foo@3" is reported as "'foo@3' for --inject", a trailing "--trace" as
        // "'--trace'".
        if (wrong != nullptr)
            *wrong = hasValue && arg.starts_with("--") ? "'" + std::string(args[i + 1]) + "' for " + std::string(arg)
                                                       : "'" + std::string(arg) + "'";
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
        } else if (arg == "--card" && hasValue) {
            // Assigned on every occurrence, so the last --card decides; faults, by contrast, add
            // up.
            options.halCard = std::string_view(args[++i]) == "hal";
            if (!options.halCard && std::string_view(args[i]) != "sim")
                return std::nullopt;
        } else if (arg == "--trace" && hasValue) {
            options.traceFile = args[++i];
            // An empty name is refused because RunOnMachine reads an empty traceFile as no trace
            // wanted.
            if (options.traceFile.empty())
                return std::nullopt;
        } else if (arg == "--limit" && hasValue) {
            char* end = nullptr;
            options.limitSeconds = std::strtod(args[++i], &end);
            // The number must reach the end of the argument, so "1.5h" fails. The negated
            // comparison refuses NaN along with zero and negative values, and also an empty
            // argument, which converts to 0.
            if (*end != '\0' || !(options.limitSeconds > 0))
                return std::nullopt;
        } else if (arg == "--inject" && hasValue) {
            const std::optional<Injection> injection = ParseInjection(args[++i]);
            if (!injection)
                return std::nullopt;
            options.injections.push_back(*injection);
        } else if ((arg == "--pause-at" || arg == "--estop-at" || arg == "--alarm-at") && hasValue) {
            const std::optional<Injection> injection = Shorthand(arg, args[++i]);
            // "--pause-at 3:rise" would parse as an injection with a phase; the shorthand takes a
            // bare count, so any phase is refused here.
            if (!injection || injection->phase != RunPhase::Any)
                return std::nullopt;
            options.injections.push_back(*injection);
        } else if (!arg.starts_with("--") && options.file.empty()) {
            // Only the first name lands here; a second one finds `file` filled and is refused.
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.empty()) {
        if (wrong != nullptr)
            *wrong = "no FILE";
        return std::nullopt;
    }
    return options;
}

} // namespace vantor::cli
