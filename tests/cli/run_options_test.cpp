// vantor-cli run's fault injections as the command line spells them.
#include "cli/run_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantor::cli {
namespace {

// An empty expected value means the text must be refused.
struct InjectionCase {
    const char* text;
    std::optional<Injection> expected;
};

TEST(RunInjection, KindHoleCountAndPhaseAreReadOrTheTextIsRefused)
{
    // The form is kind@count with an optional :phase, and without one the phase is Any. 4294967295
    // is the largest 32-bit unsigned number; one more must be refused, not wrapped to 0. Signs,
    // blanks, capitals, an empty phase and a second colon are refused as well.
    const InjectionCase cases[] = {
        {"pause@3", Injection{FaultKind::Pause, 3, RunPhase::Any}},
        {"pause-command@0:move", Injection{FaultKind::PauseCommand, 0, RunPhase::Move}},
        {"stop@12:reposition", Injection{FaultKind::Stop, 12, RunPhase::Reposition}},
        {"estop@1:descent", Injection{FaultKind::EmergencyStop, 1, RunPhase::Descent}},
        {"alarm@7:bottom", Injection{FaultKind::DriveAlarm, 7, RunPhase::Bottom}},
        {"limit@2:rise", Injection{FaultKind::Limit, 2, RunPhase::Rise}},
        {"pause@4294967295:wait", Injection{FaultKind::Pause, 4294967295u, RunPhase::Wait}},
        {"stop@5:clamp", Injection{FaultKind::Stop, 5, RunPhase::Clamp}},
        {"pause", std::nullopt},
        {"pause@", std::nullopt},
        {"@3", std::nullopt},
        {"pause@x", std::nullopt},
        {"pause@-1", std::nullopt},
        {"pause@+1", std::nullopt},
        {"pause@4294967296", std::nullopt},
        {"pause@3:", std::nullopt},
        {"pause@3:nowhere", std::nullopt},
        {"pause@3:move:rise", std::nullopt},
        {"Pause@3", std::nullopt},
        {"fire@3", std::nullopt},
        {"pause@3 ", std::nullopt},
    };
    for (const InjectionCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInjection(c.text), c.expected);
    }
}

// A command line and what it should give. The injections matter just for accepted rows.
struct OptionsCase {
    const char* name;
    std::vector<const char*> args;
    bool accepted;
    std::vector<Injection> injections;
};

// ParseOptions gets the arguments without a program name in front, in the char* form of main's
// argv. The cast drops const from string literals, so the parser must not write through these
// pointers.
std::optional<RunOptions> Parse(std::vector<const char*> args)
{
    std::vector<char*> argv;
    for (const char* arg : args)
        argv.push_back(const_cast<char*>(arg));
    // The pointer array lives until this function returns, while the literals it points to last
    // for the whole program, so a result may refer to the text but not to the array.
    return ParseOptions(Args(argv.data(), argv.size()));
}

// The order on the command line is kept, with shorthands yielding the same Injection as --inject
// without a phase. An option whose value is missing refuses the command even though p.cnc is
// present.
TEST(RunInjection, InjectIsRepeatableAndTheShorthandsStandForIt)
{
    const OptionsCase cases[] = {
        {"two injections in order",
         {"--inject", "pause@2:move", "--inject", "alarm@5", "p.cnc"},
         true,
         {{FaultKind::Pause, 2, RunPhase::Move}, {FaultKind::DriveAlarm, 5, RunPhase::Any}}},
        {"shorthands",
         {"--pause-at", "1", "--estop-at", "2", "--alarm-at", "3", "p.cnc"},
         true,
         {{FaultKind::Pause, 1, RunPhase::Any},
          {FaultKind::EmergencyStop, 2, RunPhase::Any},
          {FaultKind::DriveAlarm, 3, RunPhase::Any}}},
        {"a shorthand takes no phase", {"--pause-at", "1:move", "p.cnc"}, false, {}},
        {"a malformed injection refuses the command", {"--inject", "pause@two", "p.cnc"}, false, {}},
        {"an injection needs its text", {"p.cnc", "--inject"}, false, {}},
        {"a trace needs its file", {"p.cnc", "--trace"}, false, {}},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RunOptions> options = Parse(c.args);
        // Stops the test on a mismatch; a refused row has no options to look into.
        ASSERT_EQ(options.has_value(), c.accepted);
        if (options) {
            EXPECT_EQ(options->injections, c.injections);
        }
    }
}

// Parses a spelling, turns the result back into a name and compares, so the parser and the name
// functions cannot drift apart. Any is not among the phases, as it is what a text without a colon
// gives.
TEST(RunInjection, NamesReadBackAsTheyAreWritten)
{
    for (const char* text : {"pause@1", "pause-command@1", "stop@1", "estop@1", "alarm@1", "limit@1"}) {
        const std::optional<Injection> injection = ParseInjection(text);
        ASSERT_TRUE(injection) << text;
        EXPECT_EQ(std::string(FaultKindName(injection->kind)) + "@1", text);
    }
    for (const char* phase : {"descent", "bottom", "rise", "move", "reposition", "wait", "clamp"}) {
        const std::optional<Injection> injection = ParseInjection(std::string("stop@1:") + phase);
        ASSERT_TRUE(injection) << phase;
        EXPECT_EQ(RunPhaseName(injection->phase), phase);
    }
}

} // namespace
} // namespace vantor::cli
