// Converts a drawing or CAM-code file into a program file beside it and hands that file on: the
// one operation behind the window's convert commands and `vantor-cli convert`.
#pragma once

#include "convert/dxf_converter.h"
#include "convert/import_report.h"
#include "platform/prompter.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

// Where a written program goes next. The operator program records it as the last program
// (WriteLastProgramPath), reads that record back (ReadLastProgramPath) and opens what it read
// through the document (OpenDocument), which checks and compiles it; the command-line tool
// loads it through the pipeline instead.
class ConvertedProgramHandler {
public:
    virtual ~ConvertedProgramHandler() = default;

    // Called first, with the path of the program just written.
    virtual void RecordLastProgram(const std::string& path) = 0;
    // Called after the program has been recorded.
    virtual void OpenProgram(const std::string& path) = 0;
};

enum class ConversionOutcome {
    Written,           // the program file was written and handed on
    RefusedDuringRun,  // an automatic run or a preview was in progress
    InputNotOpened,    // missing, unreadable, not a regular file, or too large
    NothingToConvert,  // not a drawing, no hole, or no statement
    TooManyLines,      // CAM code longer than its reader takes
    OutputNotWritten,  // the program file could not be written
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::InputNotOpened;
    ImportReport report;  // what was taken and left out, once the input was read
};

// Inputs larger than this are refused before they are read.
inline constexpr std::size_t kLargestConverterInput = std::size_t{256} * 1024 * 1024;

// The program file of an input: its whole name with ".cnc" appended (plate.dxf.cnc).
std::string ConvertedProgramPath(std::string_view inputPath);

// Converts the drawing at `path`. Refused while an automatic run or a preview is in progress.
// Every failure is told through `prompter`. Only a conversion that gives at least one hole
// replaces the program file, and it replaces it whole or not at all: a failed or empty
// conversion leaves an existing program file as it was.
ConversionResult ConvertDxfFile(const std::string& path, bool automaticRunInProgress,
                                const DxfOptions& options, Prompter& prompter,
                                ConvertedProgramHandler& handler);

// Converts the CAM-code file at `path`, with the same guarantees. The run mode is not looked at:
// the document refuses to open the result itself while a run is in progress or interrupted.
// Code longer than the reader's 100,000 lines is refused rather than cut.
ConversionResult ConvertProCamFile(const std::string& path, Prompter& prompter,
                                   ConvertedProgramHandler& handler);

} // namespace vantor
