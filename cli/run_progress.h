// What vantor-cli run shows while it plays: the machine's message boxes and the progress line.
#pragma once

#include "machine/machine_state.h"
#include "platform/prompter.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vantor::cli {

// Prints the machine's boxes on their own lines, keeping them apart from the progress bar, and
// answers questions as the options say. Called from the executor thread in real time.
class RunPrompter : public Prompter {
public:
    explicit RunPrompter(bool yes) : answer_(yes ? MessageAnswer::Yes : MessageAnswer::No) {}

    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons) override;

    // The progress display shares the terminal line.
    std::mutex& Mutex() { return mutex_; }
    void ShowBarLocked(const std::string& bar);
    void ClearBarLocked();
    // A line of the command's own, printed apart from the bar like a box.
    void Note(const std::string& text);
    // Boxes with a warning or error icon: limits, drive alarms and refusals, which an operator
    // must look into before starting again.
    std::size_t Alarms();
    std::vector<std::string> Shown();

private:
    MessageAnswer answer_;
    std::mutex mutex_;
    bool barShown_ = false;
    std::size_t alarms_ = 0;
    std::vector<std::string> shown_;
};

// Progress on a terminal as a bar redrawn in place, elsewhere as one line per drilled hole.
class Progress {
public:
    Progress(RunPrompter& prompter, bool bar) : prompter_(prompter), bar_(bar) {}

    void Update(const MachineState& s);
    void Finish();

private:
    RunPrompter& prompter_;
    bool bar_;
    std::uint32_t lastHoles_ = 0xFFFFFFFFu;
    std::int32_t lastTenthSecond_ = -1;
};

std::string Seconds(std::int32_t ms);

} // namespace vantor::cli
