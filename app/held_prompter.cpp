// A prompter that can hold its boxes back, to show them later or not at all.
#include "app/held_prompter.h"

namespace vantor {

MessageAnswer HeldPrompter::Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                                MessageButtons buttons)
{
    if (!holding_)
        return target_.Ask(text, caption, icon, buttons);
    held_.push_back(Box{text, caption, icon, buttons});
    return MessageAnswer::Ok;
}

void HeldPrompter::Release()
{
    holding_ = false;
    std::vector<Box> boxes;
    boxes.swap(held_);
    for (const Box& box : boxes)
        target_.Ask(box.text, box.caption, box.icon, box.buttons);
}

void HeldPrompter::Drop()
{
    holding_ = false;
    held_.clear();
}

} // namespace vantor
