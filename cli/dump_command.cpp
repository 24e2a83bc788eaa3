// vantor-cli dump --stage checked|statements|canonical FILE: the load's intermediate results as records.
#include "cli/commands.h"
#include "cli/program_load.h"
#include "cli/terminal_prompter.h"

#include <cstdio>
#include <string>
#include <string_view>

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
        std::printf("ERROR\t%s\t%s\n", EscapeField(load.jud.Caption).c_str(), EscapeField(load.jud.Message).c_str());
    }
}

void PrintStatements(const ProgramLoad& load)
{
    const StatementTable& table = load.frontEnd.statements;
    std::string record;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        record = std::to_string(table.LineNumber(i));
        for (const ParsedStatementField& field : kParsedStatementFields) {
            const std::string& value = table.Row(i).*field.member;
            if (!value.empty()) {
                record.append("\t").append(field.name).append("=").append(EscapeField(value));
            }
        }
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
    std::fputs("usage: vantor-cli dump --stage checked|statements|canonical FILE\n", stderr);
    return kExitUsage;
}

} // namespace

int RunDump(Args args)
{
    if (args.size() != 3 || std::string_view(args[0]) != "--stage") {
        return Usage();
    }
    const std::string_view stage = args[1];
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
    return kExitOk;
}

} // namespace vantor::cli
