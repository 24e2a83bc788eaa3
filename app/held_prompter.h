// A prompter that can hold its boxes back, to show them later or not at all.
#pragma once

#include "platform/prompter.h"

#include <string>
#include <vector>

namespace vantor {

// Forwards every box to its target, except while holding: a box is then kept (and answered Ok,
// as only plain message boxes are held) until Release shows the kept boxes in order or Drop
// forgets them.
class HeldPrompter final : public Prompter {
public:
    explicit HeldPrompter(Prompter& target) : target_(target) {}

    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons) override;

    void Hold() { holding_ = true; }
    void Release();
    void Drop();

private:
    struct Box {
        std::string text;
        std::string caption;
        MessageIcon icon;
        MessageButtons buttons;
    };

    Prompter& target_;
    bool holding_ = false;
    std::vector<Box> held_;
};

} // namespace vantor
