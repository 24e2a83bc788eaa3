// The C table for a card written in C++: a plugin names how it opens its Card, this makes the rest.
//
//     std::unique_ptr<vantor::Card> OpenMyCard(const char* configuration, std::string& reason);
//     extern "C" VANTOR_CARD_PLUGIN_EXPORT const vantor_card_plugin_table* vantor_card_plugin_entry(void)
//     {
//         return vantor::CardPluginTable<&OpenMyCard>();
//     }
//
// Closing the card destroys it. Include this header in the plugin only, never in the program.
#pragma once

#include "machine/card.h"
#include "machine/plugin/card_plugin_abi.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

struct vantor_card {
    std::unique_ptr<vantor::Card> card;
};

namespace vantor {

// Returns the opened card, or nullptr with `reason` saying why not.
using CardOpener = std::unique_ptr<Card> (*)(const char* configuration, std::string& reason);

namespace card_plugin_adapter {

// Nothing may be thrown across the C boundary: an escaping exception ends the process instead.
template <CardOpener Opener>
vantor_card* Open(const char* configuration, char* reason, std::size_t reasonSize) noexcept
{
    std::string why;
    std::unique_ptr<Card> card = Opener(configuration != nullptr ? configuration : "", why);
    if (card == nullptr) {
        if (reason != nullptr && reasonSize > 0) {
            const std::size_t n = why.size() < reasonSize - 1 ? why.size() : reasonSize - 1;
            std::memcpy(reason, why.data(), n);
            reason[n] = '\0';
        }
        return nullptr;
    }
    return new (std::nothrow) vantor_card{std::move(card)};
}

inline void Close(vantor_card* c) noexcept { delete c; }
inline int Init(vantor_card* c, int* info) noexcept { return c->card->Init(info); }
inline void SetOutmode(vantor_card* c, int axis, int mode) noexcept { c->card->SetOutmode(axis, mode); }
inline void SetAxisMode(vantor_card* c, int axis, int high, int alarmOff) noexcept
{
    c->card->SetAxisMode(axis, high, alarmOff);
}
inline void SetOutput(vantor_card* c, std::uint32_t word, std::uint32_t levels) noexcept
{
    c->card->SetOutput(word, levels);
}
inline std::uint32_t GetInput(vantor_card* c, std::uint32_t levels) noexcept { return c->card->GetInput(levels); }
inline std::uint32_t GetAxisStatus(vantor_card* c, int axis) noexcept { return c->card->GetAxisStatus(axis); }
inline std::int32_t GetPos(vantor_card* c, int axis) noexcept { return c->card->GetPos(axis); }
inline std::int32_t GetHPos(vantor_card* c, int axis) noexcept { return c->card->GetHPos(axis); }
inline void SetPos(vantor_card* c, int axis, std::int32_t position) noexcept { c->card->SetPos(axis, position); }
inline void TMove(vantor_card* c, int axis, double speed, double accel, std::int32_t target) noexcept
{
    c->card->TMove(axis, speed, accel, target);
}
inline void VMove(vantor_card* c, int axis, double speed, double accel, int direction) noexcept
{
    c->card->VMove(axis, speed, accel, direction);
}
inline void HMove(vantor_card* c, int axis, double speed, double accel) noexcept { c->card->HMove(axis, speed, accel); }
inline void LineMove(vantor_card* c, int axis1, std::int32_t target1, int axis2, std::int32_t target2,
                     double startSpeed, double speed, double accel) noexcept
{
    c->card->LineMove(axis1, target1, axis2, target2, startSpeed, speed, accel);
}
inline void ChangeSpeed(vantor_card* c, int axis, double speed, double accel) noexcept
{
    c->card->ChangeSpeed(axis, speed, accel);
}
inline void DecelStop(vantor_card* c, int axis) noexcept { c->card->DecelStop(axis); }
inline void SuddenStop(vantor_card* c, int axis) noexcept { c->card->SuddenStop(axis); }

} // namespace card_plugin_adapter

template <CardOpener Opener>
const vantor_card_plugin_table* CardPluginTable()
{
    namespace a = card_plugin_adapter;
    static constexpr vantor_card_plugin_table kTable = {
        VANTOR_CARD_ABI_VERSION, sizeof(vantor_card_plugin_table),
        &a::Open<Opener>, &a::Close, &a::Init, &a::SetOutmode, &a::SetAxisMode, &a::SetOutput,
        &a::GetInput, &a::GetAxisStatus, &a::GetPos, &a::GetHPos, &a::SetPos, &a::TMove, &a::VMove,
        &a::HMove, &a::LineMove, &a::ChangeSpeed, &a::DecelStop, &a::SuddenStop,
    };
    return &kTable;
}

} // namespace vantor
