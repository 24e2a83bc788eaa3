// Reads a program file and runs it through the checker and the front-end stages.
#pragma once

#include "language/load_pipeline.h"
#include "language/program_text.h"
#include "platform/prompter.h"

#include <string>

namespace vantor::cli {

struct ProgramLoad {
    CConJud jud;
    bool syntaxPassed = false;
    FrontEndResult frontEnd;
};

// False (after printing why on standard error) when the file cannot be read.
bool ReadProgram(const std::string& path, LineList& lines);

// The whole load up to the canonical lines: a syntax error is shown and the later stages go on
// with the lines checked before it, as when the operator opens the file.
ProgramLoad LoadProgram(LineList sourceLines, Prompter& prompter);

} // namespace vantor::cli
