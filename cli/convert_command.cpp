// vantor-cli convert [--tool-per-diameter] dxf|procam FILE: writes FILE.cnc beside the input,
// prints the import report and loads the program.
#include "cli/check_command.h"
#include "cli/commands.h"
#include "convert/program_conversion.h"
#include "platform/prompter.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {
namespace {

// Message boxes become lines on stderr; there is no one to answer a question, so it is
// answered no.
class StderrPrompter : public Prompter {
public:
    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon,
                      MessageButtons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        const bool question = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel;
        return question ? MessageAnswer::No : MessageAnswer::Ok;
    }
};

// A command-line conversion leaves the operator program's last program as it was; the program
// is loaded once the report has been printed.
class CommandLineProgramHandler : public ConvertedProgramHandler {
public:
    void RecordLastProgram(const std::string&) override {}
    void OpenProgram(const std::string& path) override { written = path; }

    std::optional<std::string> written;
};

struct ConvertRequest {
    std::string_view kind;
    std::string path;
    bool toolPerDiameter = false;
};

std::optional<ConvertRequest> ParseRequest(Args args)
{
    ConvertRequest request;
    std::vector<std::string_view> operands;
    for (const char* arg : args) {
        const std::string_view text = arg;
        if (text == "--tool-per-diameter") {
            request.toolPerDiameter = true;
        } else {
            operands.push_back(text);
        }
    }
    if (operands.size() != 2 || (operands[0] != "dxf" && operands[0] != "procam")) {
        if (!operands.empty())
            std::fprintf(stderr, "vantor-cli convert: unknown kind '%.*s' (dxf or procam)\n",
                         static_cast<int>(operands[0].size()), operands[0].data());
        return std::nullopt;
    }
    if (request.toolPerDiameter && operands[0] != "dxf") {
        std::fputs("vantor-cli convert: --tool-per-diameter is for dxf drawings only\n", stderr);
        return std::nullopt;
    }
    request.kind = operands[0];
    request.path = std::string(operands[1]);
    return request;
}

void PrintReport(const ImportReport& report)
{
    for (const ReportItem& item : report.items) {
        std::fprintf(stderr, "REPORT\t%s\t%s\n", item.item.c_str(), item.value.c_str());
    }
}

int ExitCodeOf(ConversionOutcome outcome)
{
    switch (outcome) {
    case ConversionOutcome::Written:
        return kExitOk;
    case ConversionOutcome::NothingToConvert:
    case ConversionOutcome::TooManyLines:
    case ConversionOutcome::RefusedDuringRun:
        return kExitRejected;
    case ConversionOutcome::InputNotOpened:
    case ConversionOutcome::OutputNotWritten:
        return kExitUsage;
    }
    return kExitUsage;
}

int Usage()
{
    std::fputs("usage: vantor-cli convert [--tool-per-diameter] dxf|procam FILE\n", stderr);
    return kExitUsage;
}

} // namespace

int RunConvert(Args args)
{
    const std::optional<ConvertRequest> request = ParseRequest(args);
    if (!request) {
        return Usage();
    }
    StderrPrompter prompter;
    CommandLineProgramHandler handler;
    ConversionResult result;
    if (request->kind == "dxf") {
        constexpr bool kNoAutomaticRun = false;  // the command line never machines
        result = ConvertDxfFile(request->path, kNoAutomaticRun, DxfOptions{request->toolPerDiameter}, prompter,
                                handler);
    } else {
        result = ConvertProCamFile(request->path, prompter, handler);
    }
    PrintReport(result.report);
    int exitCode = ExitCodeOf(result.outcome);
    if (handler.written) {
        // The written program is opened as the operator program would open it: its path, then the
        // load's verdict with the exit codes of `check`.
        std::printf("%s\n", handler.written->c_str());
        std::fflush(stdout);
        exitCode = CheckProgramFile({*handler.written});
    }
    if (exitCode == kExitOk && result.report.HasProblems()) {
        exitCode = kExitRejected;
    }
    return exitCode;
}

} // namespace vantor::cli
