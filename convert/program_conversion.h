// Converts a drawing or CAM-code file into a program file beside it and hands that file on.
#pragma once

#include "platform/prompter.h"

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
    InputNotOpened,
    OutputNotCreated,
};

// The program file of an input: its whole name with ".cnc" appended (plate.dxf.cnc).
std::string ConvertedProgramPath(std::string_view inputPath);

// Converts the drawing at `path`. Refused while an automatic run or a preview is in progress.
// Every failure is told through `prompter`; an existing program file is replaced.
ConversionOutcome ConvertDxfFile(const std::string& path, bool automaticRunInProgress,
                                 Prompter& prompter, ConvertedProgramHandler& handler);

// Converts the CAM-code file at `path`. The run mode is not looked at: the document refuses
// to open the result itself while a run is in progress or interrupted.
ConversionOutcome ConvertProCamFile(const std::string& path, Prompter& prompter,
                                    ConvertedProgramHandler& handler);

} // namespace vantor
