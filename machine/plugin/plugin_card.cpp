// Forwarding the card's operations to a plugin's table.
#include "machine/plugin/plugin_card.h"

#include <cstdio>
#include <utility>

namespace vantor {

// Hands each card operation to the plugin's C function table. The constructor only stores the path
// and configuration; Init goes through OpenCard, which loads the library, takes its table and
// opens a card. The forwarding methods then test card_ alone, because it is set only after table_,
// and pass it as the plugin's first argument. A failure on the way ends in Refuse, which keeps the
// refusal and prints the reason.
PluginCard::PluginCard(std::string path, std::string configuration)
    : path_(std::move(path)), configuration_(std::move(configuration))
{
}

// The body closes the card while the library is still loaded; library_ is a member, so its
// destructor, which unloads the code behind table_, runs only afterwards.
PluginCard::~PluginCard()
{
    if (card_ != nullptr)
        table_->close(card_);
}

// Prints reason_, so the caller must fill that first.
void PluginCard::Refuse(CardPluginRefusal refusal)
{
    refusal_ = refusal;
    std::fprintf(stderr, "vantor: card plugin %s: %s\n", path_.c_str(), reason_.c_str());
}

// A card already open is kept, so a repeated Init neither reloads the library nor opens a second
// card. After a failure card_ stays null and the next Init tries everything again, starting with a
// fresh Load.
bool PluginCard::OpenCard()
{
    if (card_ != nullptr)
        return true;
    reason_.clear();
    if (const CardPluginRefusal refusal = library_.Load(path_, reason_); refusal != CardPluginRefusal::None) {
        Refuse(refusal);
        return false;
    }
    table_ = library_.Table();
    char why[256] = {};
    card_ = table_->open(configuration_.c_str(), why, sizeof why);
    if (card_ == nullptr) {
        // The plugin writes this buffer, so its last byte is forced to zero before it is read as a
        // string. An empty text leaves the reason without the colon.
        why[sizeof why - 1] = '\0';
        reason_ = std::string("the card did not open") + (why[0] != '\0' ? ": " : "") + why;
        Refuse(CardPluginRefusal::OpenFailed);
        return false;
    }
    refusal_ = CardPluginRefusal::None;
    return true;
}

int PluginCard::Init(int* info)
{
    if (!OpenCard())
        return 0;
    return table_->init(card_, info);
}

void PluginCard::SetOutmode(int axis, int mode)
{
    if (card_ != nullptr)
        table_->set_outmode(card_, axis, mode);
}

void PluginCard::SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled)
{
    if (card_ != nullptr)
        table_->set_axis_mode(card_, axis, limitsActiveHigh, driveAlarmDisabled);
}

void PluginCard::SetOutput(std::uint32_t word, std::uint32_t levelMask)
{
    if (card_ != nullptr)
        table_->set_output(card_, word, levelMask);
}

std::uint32_t PluginCard::GetInput(std::uint32_t levelMask)
{
    return card_ != nullptr ? table_->get_input(card_, levelMask) : 0;
}

std::uint32_t PluginCard::GetAxisStatus(int axis)
{
    return card_ != nullptr ? table_->get_axis_status(card_, axis) : 0;
}

std::int32_t PluginCard::GetPos(int axis)
{
    return card_ != nullptr ? table_->get_pos(card_, axis) : 0;
}

std::int32_t PluginCard::GetHPos(int axis)
{
    return card_ != nullptr ? table_->get_hpos(card_, axis) : 0;
}

void PluginCard::SetPos(int axis, std::int32_t position)
{
    if (card_ != nullptr)
        table_->set_pos(card_, axis, position);
}

void PluginCard::TMove(int axis, double speed, double acceleration, std::int32_t target)
{
    if (card_ != nullptr)
        table_->t_move(card_, axis, speed, acceleration, target);
}

void PluginCard::VMove(int axis, double speed, double acceleration, int direction)
{
    if (card_ != nullptr)
        table_->v_move(card_, axis, speed, acceleration, direction);
}

void PluginCard::HMove(int axis, double speed, double acceleration)
{
    if (card_ != nullptr)
        table_->h_move(card_, axis, speed, acceleration);
}

void PluginCard::LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2, double startSpeed,
                          double speed, double acceleration)
{
    if (card_ != nullptr)
        table_->line_move(card_, axis1, target1, axis2, target2, startSpeed, speed, acceleration);
}

void PluginCard::ChangeSpeed(int axis, double speed, double acceleration)
{
    if (card_ != nullptr)
        table_->change_speed(card_, axis, speed, acceleration);
}

void PluginCard::DecelStop(int axis)
{
    if (card_ != nullptr)
        table_->decel_stop(card_, axis);
}

void PluginCard::SuddenStop(int axis)
{
    if (card_ != nullptr)
        table_->sudden_stop(card_, axis);
}

} // namespace vantor
