// The syntax checker: checks one source line and writes its checked lines.
#pragma once

#include "language/program_text.h"

#include <cstdint>
#include <string_view>

namespace vantor {

// Checks `text`, the source line numbered `number`, and appends its checked lines to
// `jud.CheckedLines`. 0 when it passes; 1 on error, with `jud.Caption` and `jud.Message` set.
// Reads and writes `jud.AbsoluteMode` (G90, G91).
int CheckSourceLine(CConJud& jud, std::string_view text, std::int32_t number);

} // namespace vantor
