// The subcommands of vantor-cli. Each takes the arguments after its name and returns the exit code.
#pragma once

#include <span>
#include <string_view>

namespace vantor::cli {

using Args = std::span<char* const>;

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(Args args);
};

// Exit codes shared by the subcommands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRejected = 1;  // the program or the run was refused
inline constexpr int kExitUsage = 2;     // bad arguments, missing or unreadable file
inline constexpr int kExitInterrupted = 130;  // Ctrl-C ended a run (128 + SIGINT, as shells report it)

int RunCardCheck(Args args);
int RunConvert(Args args);
int RunCheck(Args args);
int RunDump(Args args);
int RunEstimate(Args args);
int RunOnMachine(Args args);
int RunPasswords(Args args);

} // namespace vantor::cli
