// vantor-cli: checks, inspects and converts part programs, and plays them on the simulated machine.
#include "cli/commands.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <string_view>

namespace vantor::cli {
namespace {

int PrintUsage(Args);

// One row per subcommand; the first column is what the user types.
const std::array kCommands = {
    Command{"help", "help", PrintUsage},
    Command{"check", "check [--set FIELD=VALUE]... FILE", RunCheck},
    Command{"dump", "dump --stage checked|statements|canonical|steps [--set FIELD=VALUE]... FILE", RunDump},
    Command{"convert", "convert [--tool-per-diameter] dxf|procam FILE", RunConvert},
    Command{"estimate", "estimate [--set FIELD=VALUE]... FILE", RunEstimate},
    Command{"run", "run [--fast] [--dry] [--pause-at N] ... FILE (run --help for all options)", RunOnMachine},
};

int PrintUsage(Args)
{
    std::fputs("usage: vantor-cli COMMAND [ARGS]\n", stdout);
    for (const Command& command : kCommands) {
        std::printf("  vantor-cli %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
    }
    return kExitOk;
}

} // namespace
} // namespace vantor::cli

int main(int argc, char** argv)
{
    using namespace vantor::cli;
    // The operator's locale, as any program takes it; numbers in programs and data files never
    // follow it.
    std::setlocale(LC_ALL, "");
    if (argc < 2) {
        PrintUsage({});
        return kExitUsage;
    }
    const std::string_view name = argv[1];
    for (const Command& command : kCommands) {
        if (command.name == name) {
            return command.run(Args(argv + 2, static_cast<std::size_t>(argc - 2)));
        }
    }
    std::fprintf(stderr, "vantor-cli: unknown command '%s'\n", argv[1]);
    PrintUsage({});
    return kExitUsage;
}
