// A Prompter for vantor-cli: prints every box and answers questions with a fixed default.
#pragma once

#include "platform/prompter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vantor::cli {

struct ShownMessage {
    std::string caption;
    std::string text;
};

class TerminalPrompter : public Prompter {
public:
    enum class Style {
        Readable,  // "caption: text", for people
        Record,    // "MESSAGE\tcaption\ttext" with escapes, for tools
    };

    TerminalPrompter(std::FILE* out, Style style, MessageAnswer answer = MessageAnswer::No)
        : out_(out), style_(style), answer_(answer)
    {
    }

    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons) override;

    const std::vector<ShownMessage>& Shown() const { return shown_; }

private:
    std::FILE* out_;
    Style style_;
    MessageAnswer answer_;
    std::vector<ShownMessage> shown_;
};

// Backslash, TAB, CR and LF written as \\, \t, \r and \n, so that a record stays on one line.
std::string EscapeField(const std::string& text);

} // namespace vantor::cli
