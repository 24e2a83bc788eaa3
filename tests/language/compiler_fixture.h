// A compiler with everything it writes, on default machine parameters (100 pulses per mm).
#pragma once

#include "language/compiler.h"
#include "platform/testing/recording_prompter.h"

#include <string>
#include <vector>

namespace vantor::testing {

// The texts of the boxes shown so far, in order.
inline std::vector<std::string> TextsOf(const RecordingPrompter& prompter)
{
    std::vector<std::string> out;
    for (const RecordedMessage& message : prompter.Messages())
        out.push_back(message.text);
    return out;
}

struct CompilerFixture {
    explicit CompilerFixture(std::size_t maxSteps = kDefaultMaxSteps)
        : compiler(CompilerContext{params, prompter, program, tools, state, values}, maxSteps)
    {
        tools.push_back(CTArray{1, kRoundTool, 5.0, 5.0, 5.0, 0.0});
    }

    void Compile(const std::vector<std::string>& lines, std::int32_t line = 0)
    {
        for (const std::string& text : lines)
            compiler.CompileStatement(text, line);
    }

    // "X,Y,Drill" of every step, in pulses: compact to compare with a literal list.
    std::vector<std::string> Positions() const
    {
        std::vector<std::string> out;
        for (const CPunchPoint& step : program.Steps())
            out.push_back(std::to_string(step.X) + "," + std::to_string(step.Y) + "," + std::to_string(step.Drill));
        return out;
    }

    std::vector<std::string> MessageTexts() const { return TextsOf(prompter); }

    MachineParams params;
    RecordingPrompter prompter;
    CompiledProgram program;
    ToolTable tools;
    CompilerState state;
    ProgramValues values;
    ProgramCompiler compiler;
};

} // namespace vantor::testing
