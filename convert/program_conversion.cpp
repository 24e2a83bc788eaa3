// File handling around the converters: read the input, write the program, hand it on.
#include "convert/program_conversion.h"

#include "convert/conversion_messages.h"
#include "convert/procam_converter.h"
#include "platform/posix/file_io.h"
#include "platform/posix/regular_file_reader.h"

#include <optional>

namespace vantor {
namespace {

// Program files are stored with Windows line ends, as a text-mode writer there stores "\n".
std::string WithWindowsLineEnds(std::string_view program)
{
    std::string text;
    // The extra sixteenth holds the added CRs when lines average 16 characters or more: 1600 bytes
    // reserve 1700, enough for 100 lines. Shorter lines only make the string grow.
    text.reserve(program.size() + program.size() / 16);
    for (const char c : program) {
        // The program must come with bare "\n" ends, since a CR already there would be doubled.
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return text;
}

// An empty result means the operator has already been told why, so callers return without a
// message of their own.
std::optional<std::string> ReadInput(const std::string& path, Prompter& prompter)
{
    RegularFileRead read = ReadRegularFile(path, kLargestConverterInput);
    if (read.status != RegularFileRead::Status::Read) {
        prompter.Show(InputRefusedText(path, read, kLargestConverterInput), kErrorCaption, MessageIcon::Error);
        return std::nullopt;
    }
    // The content is a member of a local, which a plain return would copy; the move spares that
    // for inputs of up to 256 MiB.
    return std::move(read.content);
}

// The old program file stays whole unless the new one is completely on disk.
ConversionOutcome WriteAndHandOn(const std::string& inputPath, std::string_view program, Prompter& prompter,
                                 ConvertedProgramHandler& handler)
{
    const std::string outputPath = ConvertedProgramPath(inputPath);
    // A value here is the failure itself; an empty optional means the file was replaced. The
    // handler is reached only in that case, so it is never given the path of a program that was
    // not written.
    if (const auto failure = ReplaceFile(outputPath, WithWindowsLineEnds(program))) {
        prompter.Show(WriteFailedText(outputPath, *failure));
        return ConversionOutcome::OutputNotWritten;
    }
    handler.RecordLastProgram(outputPath);
    handler.OpenProgram(outputPath);
    return ConversionOutcome::Written;
}

// Neither the output path nor the handler is touched here, which keeps an existing program file as
// it was. The report still goes back to the caller.
ConversionResult NothingWritten(ConversionOutcome outcome, ImportReport report, const char* text,
                                Prompter& prompter)
{
    prompter.Show(text, kErrorCaption, MessageIcon::Error);
    return {outcome, std::move(report)};
}

} // namespace

std::string ConvertedProgramPath(std::string_view inputPath)
{
    // Appending keeps inputs that differ only in extension apart: plate.dxf and plate.txt get
    // separate program files.
    return std::string(inputPath) + ".cnc";
}

ConversionResult ConvertDxfFile(const std::string& path, bool automaticRunInProgress,
                                const DxfOptions& options, Prompter& prompter,
                                ConvertedProgramHandler& handler)
{
    // Tested before the input is read, so a refusal costs no file access and its report is empty.
    if (automaticRunInProgress) {
        prompter.Show(kRunInProgress, kDefaultCaption, MessageIcon::Error);
        return {ConversionOutcome::RefusedDuringRun, {}};
    }
    const std::optional<std::string> drawing = ReadInput(path, prompter);
    if (!drawing) {
        return {ConversionOutcome::InputNotOpened, {}};
    }
    DxfConversion conversion = ConvertDxfDrawing(*drawing, options);
    // Tested before the hole count so that input without entities is reported as not being a
    // drawing rather than as a drawing without holes.
    if (!conversion.hasEntities) {
        return NothingWritten(ConversionOutcome::NothingToConvert, {}, kNotADrawing, prompter);
    }
    if (conversion.holes == 0) {
        return NothingWritten(ConversionOutcome::NothingToConvert, std::move(conversion.report), kNoHoles,
                              prompter);
    }
    // Braced initializers run left to right, so the file is written before the report is moved
    // out. The report is returned even when writing fails.
    return {WriteAndHandOn(path, conversion.program, prompter, handler), std::move(conversion.report)};
}

ConversionResult ConvertProCamFile(const std::string& path, Prompter& prompter,
                                   ConvertedProgramHandler& handler)
{
    const std::optional<std::string> code = ReadInput(path, prompter);
    if (!code) {
        return {ConversionOutcome::InputNotOpened, {}};
    }
    ProCamConversion conversion = ConvertProCamCode(*code);
    // This has to come before any writing: the program may already hold statements from the first
    // 100,000 lines, and writing them would replace the old file with a cut program.
    if (conversion.firstLineBeyond != 0) {
        return NothingWritten(ConversionOutcome::TooManyLines, std::move(conversion.report), kTooManyLines,
                              prompter);
    }
    // Code made up only of tool definitions in comment lines ends here, because definitions fill
    // the tool table without writing a statement.
    if (conversion.program.empty()) {
        return NothingWritten(ConversionOutcome::NothingToConvert, std::move(conversion.report),
                              kNoStatements, prompter);
    }
    return {WriteAndHandOn(path, conversion.program, prompter, handler), std::move(conversion.report)};
}

} // namespace vantor
