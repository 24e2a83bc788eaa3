// The values a compiled program shares with the executor, the view and the dialogs.
#pragma once

#include <cstdint>

namespace vantor {

// The compiler's running state, kept by the document. Millimetres.
struct CompilerState {
    double Step = 0.0;   // the step in force; a load does not reset it
    double Carry = 0.0;  // pitch-mode path length since the last hole
    double LastX = 0.0;  // target of the last statement without A (without B for LastY)
    double LastY = 0.0;
};

// Program-wide values. Which of them a load resets is the document's business: CurrentTool,
// the repositioning distances and the plate size start every load at 0, while DividedMode,
// CurrentToolAngle and CurrentToolShape carry over from the previous program.
struct ProgramValues {
    std::int32_t CurrentTool = 0;       // index of the tool entry in effect
    double CurrentToolAngle = 0.0;      // radians, of the last tool statement
    std::int32_t CurrentToolShape = 0;  // 0 round, 1 rectangular
    double ToolDrawR = 5.0;             // mm, for the view
    double ToolDrawU = 5.0;
    double ToolDrawV = 5.0;
    double MaxToolExtent = 5.0;
    std::int32_t DividedMode = 1;       // 1 after M21 (and at first), 0 after M20
    std::int32_t RepositionX = 0;       // pulses, of the program's last G05 (each step carries its own)
    std::int32_t RepositionY = 0;
    double PlateSizeX = 0.0;            // mm, from the start-point statement
    double PlateSizeY = 0.0;
};

} // namespace vantor
