// A Card whose operations are a machine builder's plugin, loaded at run time through the C table.
#pragma once

#include "machine/card.h"
#include "machine/plugin/card_plugin_library.h"

#include <string>

namespace vantor {

// Nothing is loaded until Init: Init loads the library, opens a card with the configuration
// string and passes the plugin's own Init on. A library that cannot be loaded, a table that does
// not fit, or a card that does not open makes Init return 0, so start-up goes on without a card
// and tells the operator; the reason goes to standard error. Until a card is open every read
// gives 0 and every command is dropped. Init runs before any other thread uses the card.
// The card is closed, then the library unloaded, on destruction.
class PluginCard : public Card {
public:
    PluginCard(std::string path, std::string configuration);
    ~PluginCard() override;
    PluginCard(const PluginCard&) = delete;
    PluginCard& operator=(const PluginCard&) = delete;

    int Init(int* info) override;
    void SetOutmode(int axis, int mode) override;
    void SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled) override;
    void SetOutput(std::uint32_t word, std::uint32_t levelMask) override;
    std::uint32_t GetInput(std::uint32_t levelMask) override;
    std::uint32_t GetAxisStatus(int axis) override;
    std::int32_t GetPos(int axis) override;
    std::int32_t GetHPos(int axis) override;
    void SetPos(int axis, std::int32_t position) override;
    void TMove(int axis, double speed, double acceleration, std::int32_t target) override;
    void VMove(int axis, double speed, double acceleration, int direction) override;
    void HMove(int axis, double speed, double acceleration) override;
    void LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2, double startSpeed, double speed,
                  double acceleration) override;
    void ChangeSpeed(int axis, double speed, double acceleration) override;
    void DecelStop(int axis) override;
    void SuddenStop(int axis) override;

    // Why the last Init found no card (None when one is open), and the words that said so.
    CardPluginRefusal Refusal() const { return refusal_; }
    const std::string& Reason() const { return reason_; }
    bool Open() const { return card_ != nullptr; }

private:
    bool OpenCard();
    void Refuse(CardPluginRefusal refusal);

    std::string path_;
    std::string configuration_;
    CardPluginLibrary library_;
    const vantor_card_plugin_table* table_ = nullptr;
    vantor_card* card_ = nullptr;
    CardPluginRefusal refusal_ = CardPluginRefusal::None;
    std::string reason_;
};

} // namespace vantor
