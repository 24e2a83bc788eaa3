// What vantor-cli run shows while it plays.
#include "cli/run_progress.h"

#include "cli/progress_line.h"

#include <algorithm>
#include <cstdio>

namespace vantor::cli {

// Keeps two kinds of output apart on one terminal line: messages that must stay and a bar that is
// redrawn over itself. Ask and Note take the mutex, erase the bar and print; the next
// Progress::Update draws it again. Progress takes the same mutex before calling the Locked
// methods, which do not lock it themselves.
MessageAnswer RunPrompter::Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                               MessageButtons buttons)
{
    std::lock_guard lock(mutex_);
    ClearBarLocked();
    if (icon == MessageIcon::Warning || icon == MessageIcon::Error)
        ++alarms_;
    const bool question = buttons != MessageButtons::Ok;
    std::printf("%s: %s%s\n", caption.c_str(), text.c_str(),
                question ? (answer_ == MessageAnswer::Yes ? " [Yes]" : " [No]") : "");
    std::fflush(stdout);
    shown_.push_back(caption + ": " + text);
    return question ? answer_ : MessageAnswer::Ok;
}

void RunPrompter::ShowBarLocked(const std::string& bar)
{
    // The carriage return goes back to the start of the line and the escape sequence erases what a
    // longer previous bar left behind.
    std::printf("\r%s\033[K", bar.c_str());
    std::fflush(stdout);
    barShown_ = true;
}

void RunPrompter::ClearBarLocked()
{
    // Without a bar nothing is written, which keeps escape sequences out of redirected output.
    if (!barShown_)
        return;
    std::printf("\r\033[K");
    barShown_ = false;
}

void RunPrompter::Note(const std::string& text)
{
    std::lock_guard lock(mutex_);
    ClearBarLocked();
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

std::size_t RunPrompter::Alarms()
{
    std::lock_guard lock(mutex_);
    return alarms_;
}

std::vector<std::string> RunPrompter::Shown()
{
    std::lock_guard lock(mutex_);
    return shown_;
}

std::string Seconds(std::int32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", ms / 1000.0);
    return text;
}

void Progress::Update(const MachineState& s)
{
    const std::uint32_t holes = s.HolesDrilled.load();
    const std::int32_t ms = s.ElapsedMs.load();
    // Without a bar only a new hole count prints. With one, a new tenth of a second also redraws:
    // 1234 and 1299 ms are both tenth 12, 1300 ms is 13. The initial lastHoles_ lets the first
    // call through at zero holes.
    if (holes == lastHoles_ && (!bar_ || ms / 100 == lastTenthSecond_))
        return;
    const std::uint32_t total = s.TotalHoles.load();
    // Zero-based source line numbers, as the machine's messages and dump give them.
    const std::int32_t line = s.CurrentLine.load();
    std::lock_guard lock(prompter_.Mutex());
    if (!bar_) {
        std::printf("hole %u/%u line %d time %s\n", holes, total, line, Seconds(ms).c_str());
        lastHoles_ = holes;
        return;
    }
    lastHoles_ = holes;
    lastTenthSecond_ = ms / 100;
    // The width is asked for at each redraw, so the bar follows a resized window.
    prompter_.ShowBarLocked(ProgressLine(holes, total, line, Seconds(ms), TerminalColumns()));
}

void Progress::Finish()
{
    std::lock_guard lock(prompter_.Mutex());
    if (bar_)
        prompter_.ClearBarLocked();
}

} // namespace vantor::cli
