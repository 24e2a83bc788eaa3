// Programs for the simulated rig, loaded as the operator program loads them: through the document,
// on the rig's own machine (its parameters, state and counters).
#pragma once

#include "app/program_document.h"
#include "sim/sim_rig.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::testing {

// One program line per entry, each ended by LF.
inline std::string ProgramText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\n");
    return text;
}

// Loads the text and hands the compiled program to the rig. False when the load met a syntax
// error or a refusal (the rig then has what was compiled, which may be nothing).
inline bool LoadOnRig(SimRig& rig, std::string_view text)
{
    CMardekDoc doc(rig.machine, rig.files);
    doc.Load(text);
    rig.TakeProgram(std::move(doc.Program), doc.Values);
    return doc.SyntaxPassed && doc.FrontEnd.Loadable();
}

} // namespace vantor::testing
