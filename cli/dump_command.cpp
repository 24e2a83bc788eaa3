// vantor-cli dump --stage checked|statements|canonical|steps FILE: the load's intermediate results as records.
#include "cli/commands.h"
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

void PrintChecked(const CMardekDoc& doc)
{
    PrintLines(doc.Checker.CheckedLines);
    if (!doc.SyntaxPassed) {
        const std::string caption = EscapeField(doc.Checker.Caption);
        std::printf("ERROR\t%s\t%s\n", caption.c_str(), EscapeField(doc.Checker.Message).c_str());
    }
}

void PrintStatements(const CMardekDoc& doc)
{
    const StatementTable& table = doc.FrontEnd.statements;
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
    if (const auto& rejection = doc.FrontEnd.rejection) {
        std::printf("REJECT\t%zu\t%s\n", rejection->checkedIndex + 1, EscapeField(rejection->text).c_str());
    }
}

// A refused expansion ends the load, so its box is the last one shown.
void PrintCanonical(const CMardekDoc& doc, const TerminalPrompter& prompter)
{
    const FrontEndResult& result = doc.FrontEnd;
    PrintLines(doc.CanonicalLines);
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

// Every stage prints its records from one whole load, on the machine's parameters with the --set
// options applied, so that standard error shows every box the operator would see.
int DumpStage(std::string_view stage, const std::vector<std::string_view>& args)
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
    offline.Document().KeepStageResults = true;
    if (!offline.Load(std::string(rest[0]))) {
        return kExitUsage;
    }
    const CMardekDoc& doc = offline.Document();
    if (stage == "checked") {
        PrintChecked(doc);
    } else if (stage == "statements") {
        PrintStatements(doc);
    } else if (stage == "canonical") {
        PrintCanonical(doc, prompter);
    } else {
        PrintSteps(stdout, doc, offline.Machine().State.TotalHoles.load());
    }
    // What was loaded is shown either way; a box during the load means the load was refused.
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
    if (stage != "checked" && stage != "statements" && stage != "canonical" && stage != "steps") {
        std::fprintf(stderr, "vantor-cli dump: unknown stage '%s'\n", args[1]);
        return Usage();
    }
    return DumpStage(stage, {args.begin() + 2, args.end()});
}

} // namespace vantor::cli
