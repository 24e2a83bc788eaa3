// vantor-cli check FILE: loads a program as the operator program would and reports its verdict.
#include "cli/commands.h"
#include "cli/program_load.h"
#include "cli/terminal_prompter.h"

#include <cstdio>
#include <string>

namespace vantor::cli {

int RunCheck(Args args)
{
    if (args.size() != 1) {
        std::fputs("usage: vantor-cli check FILE\n", stderr);
        return kExitUsage;
    }
    const std::string path = args[0];
    LineList lines;
    if (!ReadProgram(path, lines)) {
        return kExitUsage;
    }
    TerminalPrompter prompter(stdout, TerminalPrompter::Style::Readable);
    CConJud jud;
    // The first box is the verdict: a syntax error stops the check rather than the load.
    if (!RunSyntaxCheck(jud, std::move(lines), prompter)) {
        return kExitRejected;
    }
    const FrontEndResult result = RunFrontEnd(jud.CheckedLines, prompter);
    if (!result.Loadable()) {
        return kExitRejected;
    }
    std::printf("%s: passed: %zu statements, %zu canonical lines\n", path.c_str(), result.statements.Count(),
                result.canonicalLines.size());
    return kExitOk;
}

} // namespace vantor::cli
