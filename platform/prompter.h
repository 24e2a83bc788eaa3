// The operator's message boxes: every text the core shows or asks goes through here.
#pragma once

#include <string>

namespace vantor {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// The application title, used as caption where a box names none.
inline constexpr const char* kDefaultCaption = "Vantor2010";

// Texts are UTF-8. Implementations may be called from any thread; a call blocks the calling
// thread until the operator has answered, as a modal box does.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) = 0;

    void Show(const std::string& text, const std::string& caption = kDefaultCaption,
              MessageIcon icon = MessageIcon::None)
    {
        Ask(text, caption, icon, MessageButtons::Ok);
    }

    bool AskYesNo(const std::string& text, const std::string& caption = kDefaultCaption,
                  MessageIcon icon = MessageIcon::Question)
    {
        return Ask(text, caption, icon, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
};

} // namespace vantor
