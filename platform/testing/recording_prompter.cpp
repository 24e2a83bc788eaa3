// A Prompter for tests: records every box and answers from a script.
#include "platform/testing/recording_prompter.h"

namespace vantor {

// Ask logs the box and takes its answer under one lock, so callers on several threads never share
// a script entry and the log keeps the order of the answers. A plain Ok box uses up a script entry
// too.
MessageAnswer RecordingPrompter::Ask(const std::string& text, const std::string& caption,
                                     MessageIcon icon, MessageButtons buttons)
{
    std::lock_guard lock(mutex_);
    messages_.push_back({text, caption, icon, buttons});
    if (!script_.empty()) {
        MessageAnswer answer = script_.front();
        script_.pop_front();
        return answer;
    }
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : defaultAnswer;
}

void RecordingPrompter::Script(MessageAnswer answer)
{
    std::lock_guard lock(mutex_);
    script_.push_back(answer);
}

std::vector<RecordedMessage> RecordingPrompter::Messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

void RecordingPrompter::Clear()
{
    std::lock_guard lock(mutex_);
    // Unused answers go as well, so none reaches a later box; defaultAnswer keeps its value.
    messages_.clear();
    script_.clear();
}

} // namespace vantor
