// Loading a program file into a document for vantor-cli, and printing its compiled steps.
#include "cli/program_steps.h"

#include "cli/terminal_prompter.h"
#include "platform/c_numbers.h"


namespace vantor::cli {

// doc_ is built from the context and files of machine_, so machine_ must stay declared before it.
OfflineDocument::OfflineDocument(Prompter& prompter)
    : machine_(prompter), doc_(machine_.Context(), machine_.Files())
{
}

// The file's parameters are loaded first so that the "--set" options override them; in the other
// order the file would overwrite the options.
bool OfflineDocument::Configure(const std::vector<std::string_view>& args, std::vector<std::string_view>& rest)
{
    MachineContext& machine = machine_.Context();
    LoadOfflineParams(machine.Params, machine_.Files().DataRoot);
    return TakeParamSettings(args, machine.Params, rest);
}

bool OfflineDocument::Load(const std::string& path)
{
    if (doc_.LoadFile(path))
        return true;
    // The failure detail is optional, so it is tested before it is dereferenced.
    const std::string why = doc_.ReadFailure ? DescribeReadFailure(*doc_.ReadFailure) : "read failed";
    std::fprintf(stderr, "vantor-cli: cannot read '%s': %s\n", path.c_str(), why.c_str());
    return false;
}

// Fields are separated by tabs. Step rows have eleven columns and no tag, while the records after
// them start with one. Lines are built with Format because fprintf would follow the locale set in
// main and could write a decimal comma.
void PrintSteps(std::FILE* out, const CMardekDoc& doc, std::uint32_t holes)
{
    for (const CPunchPoint& step : doc.Program.Steps()) {
        // An empty kind still prints its column, so the angle and speed factor stay in columns ten
        // and eleven.
        const std::string kind = step.Kind.Empty() ? std::string() : EscapeField(std::string(step.Kind.Text()));
        std::fputs(Format("%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%.6f\t%.6f\n", step.Line, step.X, step.Y, step.Drill,
                     step.StopAfter, step.DoneMark, step.Param, step.Tool,
                     kind.c_str(), step.ToolAngle, step.SpeedFactor).c_str(), out);
    }
    std::fputs(Format("HOLES\t%u\n", holes).c_str(), out);
    // Prints the position in the table beside the tool's own number, as the two can differ.
    for (std::size_t i = 0; i < doc.Tools.size(); ++i) {
        const CTArray& tool = doc.Tools[i];
        std::fputs(Format("TOOL\t%zu\t%d\t%d\t%.6f\t%.6f\t%.6f\t%.6f\n", i, tool.Number, tool.m_MTye, tool.Radius,
                     tool.HalfU, tool.HalfV, tool.Angle).c_str(), out);
    }
    std::fputs(Format("REPOSITION\t%d\t%d\n", doc.Values.RepositionX, doc.Values.RepositionY).c_str(), out);
    std::fputs(Format("PLATE\t%.6f\t%.6f\n", doc.Values.PlateSizeX, doc.Values.PlateSizeY).c_str(), out);
}

} // namespace vantor::cli
