// The progress bar of vantor-cli run, laid out for the width of the terminal.
#include "cli/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vantor::cli {
namespace {

// Builds the one-line progress text and fits it to a width passed in by the caller;
// TerminalColumns supplies that width separately, and its 0 on failure selects the full bar.
constexpr int kFullBar = 30;
constexpr int kLeastBar = 5;

} // namespace

std::string ProgressLine(std::uint32_t holes, std::uint32_t total, std::int32_t line, const std::string& time,
                         int columns)
{
    char text[96];
    std::snprintf(text, sizeof text, "%u/%u holes  line %d  %s", holes, total, line, time.c_str());
    const std::string info = text;
    int width = kFullBar;
    if (columns > 0) {
        // With 27 characters of text, 50 columns leave 50 - 1 - 27 - 3 = 19 for the bar; 35 would
        // leave 4, so the bar goes.
        const int room = columns - 1 - static_cast<int>(info.size()) - 3;  // "[", "] "
        if (room < kLeastBar)
            return info.substr(0, static_cast<std::size_t>(std::max(0, columns - 1)));
        width = std::min(kFullBar, room);
    }
    const auto w = static_cast<std::uint64_t>(width);
    // The product needs 64 bits, and min keeps `filled` within the bar, so the subtraction below
    // cannot wrap. 3 of 21 holes on 19 cells fill 57 / 21 = 2.
    const auto filled = total == 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(w, std::uint64_t{holes} * w / total));
    return "[" + std::string(filled, '#') + std::string(static_cast<std::size_t>(width) - filled, '-') + "] " + info;
}

int TerminalColumns()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace vantor::cli
