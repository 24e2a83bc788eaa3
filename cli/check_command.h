// The load-and-verdict of `check`, shared with the commands that produce programs.
#pragma once

#include <string_view>
#include <vector>

namespace vantor::cli {

// Loads the file named in `args` (with any --set FIELD=VALUE options) as the operator program
// would; prints the hole count and returns 0 when no box was shown, 1 when one was, 2 when the
// file cannot be read or an option is malformed.
int CheckProgramFile(const std::vector<std::string_view>& args);

} // namespace vantor::cli
