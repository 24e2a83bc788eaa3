// The progress bar of vantor-cli run, laid out for the width of the terminal.
#pragma once

#include <cstdint>
#include <string>

namespace vantor::cli {

// "[####------] 3/21 holes  line 5  1.234 s", at most `columns` − 1 characters wide (the last
// column is left free: writing it makes many terminals wrap). The bar shrinks first, then goes;
// on a very narrow terminal the text is cut. `columns` 0: width unknown, the full bar.
std::string ProgressLine(std::uint32_t holes, std::uint32_t total, std::int32_t line, const std::string& time,
                         int columns);

// The width of the terminal on standard output, 0 when it is not a terminal or does not say.
int TerminalColumns();

} // namespace vantor::cli
