// A Prompter for tests: records every box and answers from a script.
#pragma once

#include "platform/prompter.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vantor {

struct RecordedMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class RecordingPrompter : public Prompter {
public:
    // Answers are taken from the script in order; when it is empty, questions get
    // `defaultAnswer` and plain boxes get Ok.
    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons) override;

    void Script(MessageAnswer answer);
    std::vector<RecordedMessage> Messages() const;
    void Clear();

    MessageAnswer defaultAnswer = MessageAnswer::Yes;

private:
    mutable std::mutex mutex_;
    std::vector<RecordedMessage> messages_;
    std::deque<MessageAnswer> script_;
};

} // namespace vantor
