// Compiling a program's canonical lines into a ready-to-run program.
#include "language/compiled_load.h"

namespace vantor {

// The compiler writes straight into the members of `load` through references, so they must be set
// up before it is built. Values not reset here, such as the tool angle, stay as carried.
CompiledLoad CompileLines(const LineList& canonicalLines, const MachineParams& params, Prompter& prompter,
                          const ProgramValues& carried)
{
    CompiledLoad load;
    load.values = carried;
    load.values.CurrentTool = 0;
    load.values.RepositionX = 0;
    load.values.RepositionY = 0;
    load.values.PlateSizeX = 0;
    load.values.PlateSizeY = 0;
    load.values.ToolDrawR = params.PreviewDrillRadius;
    load.values.MaxToolExtent = params.PreviewDrillRadius;
    // This entry gets index 0, which CurrentTool refers to, so steps before the first tool change
    // have a table entry.
    load.tools.push_back(CTArray{1, kRoundTool, params.PreviewDrillRadius, load.values.ToolDrawU,
                                 load.values.ToolDrawV, load.values.CurrentToolAngle});
    ProgramCompiler compiler(
        CompilerContext{params, prompter, load.steps, load.tools, load.compiler, load.values});
    for (const CStrArray& line : canonicalLines)
        compiler.CompileStatement(line.Text, line.Number);
    // Chaining looks at each step's successor, so it waits until all lines are compiled.
    load.holes = compiler.FinishProgram();
    load.origin = compiler.WorkOrigin();
    load.overflowed = compiler.Overflowed();
    return load;
}

} // namespace vantor
