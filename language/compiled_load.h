// Compiling a program's canonical lines into a ready-to-run program, as a load does.
#pragma once

#include "config/machine_params.h"
#include "language/compiled_program.h"
#include "language/compiler.h"
#include "language/program_text.h"
#include "language/program_values.h"
#include "language/tool_table.h"
#include "platform/prompter.h"

#include <cstdint>
#include <optional>

namespace vantor {

// Everything one compile leaves for the machine and the view.
struct CompiledLoad {
    CompiledProgram steps;
    ToolTable tools;
    CompilerState compiler;
    ProgramValues values;
    std::int32_t holes = 0;              // drill steps: the program's TotalHoles
    std::optional<StartOrigin> origin;   // the work origin automatic positioning asks for
    bool overflowed = false;             // too many steps: the program must not run
};

// Resets the per-load values (the carried ones come in `carried`), appends the default tool and
// compiles every line in order, then chains close holes.
CompiledLoad CompileLines(const LineList& canonicalLines, const MachineParams& params, Prompter& prompter,
                          const ProgramValues& carried = {});

} // namespace vantor
