// vantor-cli dump --stage checked|statements|canonical|steps FILE: the load's intermediate results as records.
#include "cli/commands.h"
#include "cli/program_load.h"
#include "cli/program_steps.h"
#include "cli/terminal_prompter.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {
namespace {

void PrintLines(const LineList& lines)
{
    for (const CStrArray& line : lines) {
        std::printf("%d\t%s\n", line.Number, EscapeField(line.Text).c_str());
    }
}

void PrintChecked(const ProgramLoad& load)
{
    PrintLines(load.jud.CheckedLines);
    if (!load.syntaxPassed) {
        const std::string caption = EscapeField(load.jud.Caption);
        std::printf("ERROR\t%s\t%s\n", caption.c_str(), EscapeField(load.jud.Message).c_str());
    }
}

void PrintStatements(const ProgramLoad& load)
{
    const StatementTable& table = load.frontEnd.statements;
    std::string record;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        record = std::to_string(table.LineNumber(i));
        const StatementView row = table.Row(i);
        ForEachField(row, [&](std::string_view name, std::string_view value) {
            if (!value.empty()) {
                record.append("\t").append(name).append("=").append(EscapeField(std::string(value)));
            }
        });
        std::printf("%s\n", record.c_str());
    }
    if (const auto& rejection = load.frontEnd.rejection) {
        std::printf("REJECT\t%zu\t%s\n", rejection->checkedIndex + 1, EscapeField(rejection->text).c_str());
    }
}

void PrintCanonical(const ProgramLoad& load, const TerminalPrompter& prompter)
{
    const FrontEndResult& result = load.frontEnd;
    PrintLines(result.canonicalLines);
    if (result.verdict == FrontEndVerdict::StructureFailed) {
        std::printf("STRUCTURE\t%s\n", EscapeField(result.structureText).c_str());
    }
    if (result.verdict == FrontEndVerdict::ExpansionRefused && !prompter.Shown().empty()) {
        const ShownMessage& box = prompter.Shown().back();
        std::printf("MESSAGE\t%s\t%s\n", EscapeField(box.caption).c_str(), EscapeField(box.text).c_str());
    }
}

int Usage()
{
    std::fputs("usage: vantor-cli dump --stage checked|statements|canonical|steps [--set FIELD=VALUE]... FILE\n",
               stderr);
    return kExitUsage;
}

// The whole load, on the machine's parameters with the --set options applied.
int DumpSteps(const std::vector<std::string_view>& args)
{
    TerminalPrompter prompter(stderr, TerminalPrompter::Style::Record);
    OfflineDocument offline(prompter);
    std::vector<std::string_view> rest;
    if (!offline.Configure(args, rest)) {
        return kExitUsage;
    }
    if (rest.size() != 1) {
        return Usage();
    }
    if (!offline.Load(std::string(rest[0]))) {
        return kExitUsage;
    }
    PrintSteps(stdout, offline.Document(), offline.Machine().State.TotalHoles.load());
    // What was compiled is shown either way; a box during the load means the load was refused.
    return prompter.Shown().empty() ? kExitOk : kExitRejected;
}

} // namespace

int RunDump(Args args)
{
    if (args.size() < 3 || std::string_view(args[0]) != "--stage") {
        std::fputs("vantor-cli dump: --stage STAGE must come first\n", stderr);
        return Usage();
    }
    const std::string_view stage = args[1];
    if (stage != "steps" && stage != "checked" && stage != "statements" && stage != "canonical") {
        std::fprintf(stderr, "vantor-cli dump: unknown stage '%s'\n", args[1]);
        return Usage();
    }
    if (stage == "steps") {
        return DumpSteps({args.begin() + 2, args.end()});
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "vantor-cli dump: --set applies to the steps stage only\n");
        return Usage();
    }
    if (stage != "checked" && stage != "statements" && stage != "canonical") {
        return Usage();
    }
    LineList lines;
    if (!ReadProgram(args[2], lines)) {
        return kExitUsage;
    }
    TerminalPrompter prompter(stderr, TerminalPrompter::Style::Record);
    const ProgramLoad load = LoadProgram(std::move(lines), prompter);
    if (stage == "checked") {
        PrintChecked(load);
    } else if (stage == "statements") {
        PrintStatements(load);
    } else {
        PrintCanonical(load, prompter);
    }
    const bool refused = !load.syntaxPassed || !prompter.Shown().empty() ||
                         (load.frontEnd.verdict != FrontEndVerdict::Passed && load.frontEnd.verdict != FrontEndVerdict::Empty);
    return refused ? kExitRejected : kExitOk;
}

} // namespace vantor::cli
