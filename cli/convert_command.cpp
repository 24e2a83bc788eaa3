// vantor-cli convert dxf|procam FILE: writes FILE.cnc beside the input and loads it.
#include "cli/check_command.h"
#include "cli/commands.h"
#include "convert/program_conversion.h"
#include "platform/prompter.h"

#include <cstdio>
#include <string>
#include <string_view>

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

// A converted program is opened as the operator program would open it: its path, then the
// load's verdict with the exit codes of `check`.
int ReportConvertedProgram(const std::string& outputPath)
{
    std::printf("%s\n", outputPath.c_str());
    std::fflush(stdout);
    return CheckProgramFile({outputPath});
}

class CommandLineProgramHandler : public ConvertedProgramHandler {
public:
    // A command-line conversion leaves the operator program's last program as it was.
    void RecordLastProgram(const std::string&) override {}
    void OpenProgram(const std::string& path) override { exitCode = ReportConvertedProgram(path); }

    int exitCode = kExitOk;
};

int Usage()
{
    std::fputs("usage: vantor-cli convert dxf|procam FILE\n", stderr);
    return kExitUsage;
}

} // namespace

int RunConvert(Args args)
{
    if (args.size() != 2) {
        return Usage();
    }
    const std::string_view kind = args[0];
    const std::string path = args[1];
    StderrPrompter prompter;
    CommandLineProgramHandler handler;
    ConversionOutcome outcome;
    if (kind == "dxf") {
        constexpr bool kNoAutomaticRun = false;  // the command line never machines
        outcome = ConvertDxfFile(path, kNoAutomaticRun, prompter, handler);
    } else if (kind == "procam") {
        outcome = ConvertProCamFile(path, prompter, handler);
    } else {
        return Usage();
    }
    return outcome == ConversionOutcome::Written ? handler.exitCode : kExitUsage;
}

} // namespace vantor::cli
