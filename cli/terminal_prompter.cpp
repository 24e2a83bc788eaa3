// A Prompter for vantor-cli: prints every box and answers questions with a fixed default.
#include "cli/terminal_prompter.h"

namespace vantor::cli {

std::string EscapeField(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

MessageAnswer TerminalPrompter::Ask(const std::string& text, const std::string& caption, MessageIcon,
                                    MessageButtons buttons)
{
    // Texts arrive as UTF-8 with any quoted program bytes already decoded and made safe.
    shown_.push_back({caption, text});
    const ShownMessage& box = shown_.back();
    if (style_ == Style::Record) {
        std::fprintf(out_, "MESSAGE\t%s\t%s\n", EscapeField(box.caption).c_str(), EscapeField(box.text).c_str());
    } else {
        std::fprintf(out_, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    }
    std::fflush(out_);
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return answer_;
}

} // namespace vantor::cli
