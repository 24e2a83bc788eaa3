// vantor-cli check FILE: loads a program as the operator program would and reports its verdict.
#include "cli/check_command.h"

#include "cli/commands.h"
#include "cli/program_steps.h"
#include "cli/terminal_prompter.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

int CheckProgramFile(const std::vector<std::string_view>& args)
{
    TerminalPrompter prompter(stdout, TerminalPrompter::Style::Readable);
    OfflineDocument offline(prompter);
    std::vector<std::string_view> rest;
    if (!offline.Configure(args, rest)) {
        return kExitUsage;
    }
    if (rest.size() != 1) {
        std::fputs("usage: vantor-cli check [--set FIELD=VALUE]... FILE\n", stderr);
        return kExitUsage;
    }
    const std::string path(rest[0]);
    if (!offline.Load(path)) {
        return kExitUsage;
    }
    // Any box shown during the load is a verdict against the program.
    if (!prompter.Shown().empty()) {
        return kExitRejected;
    }
    std::printf("%s: passed: %u holes\n", path.c_str(), offline.Machine().State.TotalHoles.load());
    return kExitOk;
}

int RunCheck(Args args)
{
    return CheckProgramFile({args.begin(), args.end()});
}

} // namespace vantor::cli
