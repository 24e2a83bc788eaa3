// vantor-cli: checks, inspects and converts part programs, and plays them on the simulated machine.
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/run_options.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace vantor::cli {
namespace {

// Declared ahead of the table because the two refer to each other: the "help" row stores this
// function, and its body walks kCommands.
int PrintUsage(Args);

// Ties a subcommand's handler to the argument rules that RunCommand checks first, so a handler is
// called only with arguments that passed those rules.
struct CommandEntry {
    Command command;
    CommandSyntax syntax;
};

// This list and the next must stay above kCommands: objects at namespace scope in one file are
// initialized from top to bottom, and the "run" row reads both.
const std::vector<std::string_view> kRunFlags = {"--fast",      "--dry",         "--yes",    "--not-homed",
                                                 "--wait-start", "--press-start", "--resume", "--halt-at-stops"};
const std::vector<std::string_view> kRunValued = {"--card", "--trace",    "--limit",    "--inject",
                                                  "--pause-at", "--estop-at", "--alarm-at"};

// One row per subcommand; the first column is what the user types.
const std::array kCommands = {
    CommandEntry{{"help", "help", PrintUsage}, {{}, {}, 0, ""}},
    CommandEntry{{"check", "check [--set FIELD=VALUE]... FILE", RunCheck}, {{}, {"--set"}, 1, "FILE"}},
    CommandEntry{{"dump", "dump --stage checked|statements|canonical|steps [--set FIELD=VALUE]... FILE", RunDump},
                 {{}, {"--stage", "--set"}, 1, "FILE"}},
    CommandEntry{{"convert", "convert [--tool-per-diameter] dxf|procam FILE", RunConvert},
                 {{"--tool-per-diameter"}, {}, 2, "dxf|procam and FILE"}},
    CommandEntry{{"estimate", "estimate [--set FIELD=VALUE]... FILE", RunEstimate}, {{}, {"--set"}, 1, "FILE"}},
    CommandEntry{{"run", "run [--fast] [--dry] [--pause-at N] ... FILE (run --help for all options)", RunOnMachine},
                 {kRunFlags, kRunValued, 1, "FILE"}},
    CommandEntry{{"card", "card [--config TEXT] PLUGIN", RunCardCheck}, {{}, {"--config"}, 1, "PLUGIN"}},
    CommandEntry{{"passwords", "passwords set lock|advanced|service [--stdin]", RunPasswords},
                 {{"--stdin"}, {}, 2, "set and lock|advanced|service"}},
};

// The unused parameter gives it the same signature as the other handlers in the table. It returns
// success even when Main calls it for a missing command, so Main sets its own exit code there.
int PrintUsage(Args)
{
    std::fputs("usage: vantor-cli COMMAND [ARGS]\n"
               "       vantor-cli --help | --version\n"
               "       vantor-cli COMMAND --help\n",
               stdout);
    for (const CommandEntry& entry : kCommands) {
        const std::string_view usage = entry.command.usage;
        // A string_view need not end in a null character, so the length goes in as the precision,
        // which printf takes as an int.
        std::printf("  vantor-cli %.*s\n", static_cast<int>(usage.size()), usage.data());
    }
    std::fputs("Options end at '--'; every argument after it is a file.\n", stdout);
    return kExitOk;
}

void PrintCommandUsage(std::FILE* out, const Command& command)
{
    // The table row for "run" holds only a shortened usage line; the full option list is in
    // kRunUsage.
    if (command.name == "run") {
        std::fputs(kRunUsage, out);
        return;
    }
    std::fprintf(out, "usage: vantor-cli %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
}

// Help that was asked for goes to standard output and succeeds; a wrong argument puts the reason
// and the same usage on standard error and fails.
int RunCommand(const CommandEntry& entry, Args args)
{
    const Command& command = entry.command;
    const CheckedArgs checked = CheckArgs(args, entry.syntax);
    if (checked.verdict == CheckedArgs::Verdict::Help) {
        PrintCommandUsage(stdout, command);
        return kExitOk;
    }
    if (checked.verdict == CheckedArgs::Verdict::Wrong) {
        std::fprintf(stderr, "vantor-cli %.*s: %s\n", static_cast<int>(command.name.size()), command.name.data(),
                     checked.error.c_str());
        PrintCommandUsage(stderr, command);
        return kExitUsage;
    }
    // Kept in a named local so that what View() refers to lives until the handler returns.
    const ArgVector passed(checked.args);
    return command.run(passed.View());
}

// Whatever was written to standard output must have arrived: a full disk or a closed pipe is an
// error of the command, not a success with nothing shown.
int FinishOutput(int exitCode)
{
    // Cleared so that an errno left by the command itself is not reported as the write error. An
    // earlier write that failed leaves only the stream's error flag, and then the message is
    // "write failed".
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return exitCode;
    // Saved at once, since the fprintf below may change errno.
    const int error = errno;
    std::fprintf(stderr, "vantor-cli: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write failed");
    return kExitUsage;
}

int Main(int argc, char** argv)
{
    if (argc < 2) {
        PrintUsage({});
        return kExitUsage;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h")
        return PrintUsage({});
    if (name == "--version") {
        std::printf("vantor-cli %s\n", VANTOR_VERSION);
        return kExitOk;
    }
    // With argc at least 2 here the subtraction cannot wrap; "vantor-cli help" has argc 2 and
    // passes an empty list.
    for (const CommandEntry& entry : kCommands) {
        if (entry.command.name == name)
            return RunCommand(entry, Args(argv + 2, static_cast<std::size_t>(argc - 2)));
    }
    std::fprintf(stderr, "vantor-cli: unknown command '%s'\n", argv[1]);
    std::fputs("usage: vantor-cli COMMAND [ARGS] (vantor-cli --help lists the commands)\n", stderr);
    return kExitUsage;
}

} // namespace
} // namespace vantor::cli

int main(int argc, char** argv)
{
    // The operator's locale, as any program takes it; numbers in programs and data files never
    // follow it.
    std::setlocale(LC_ALL, "");
    // Main returns before the flush, so the check covers the output of every path through it.
    return vantor::cli::FinishOutput(vantor::cli::Main(argc, argv));
}
