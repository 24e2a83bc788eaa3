// The card the operator program talks to from its first moment, forwarding to the machine's card
// once that is fitted: the simulated machine is built from the parameters, which start-up reads
// after the machine's context already exists.
#pragma once

#include "machine/card.h"
#include "machine/offline_card.h"

#include <atomic>

namespace vantor {

// Until a card is fitted it is an offline card: Init fails, reads give zero, commands go nowhere.
// Fit() is called once on the window's thread before any worker starts.
class FittedCard : public Card {
public:
    void Fit(Card& card) { card_.store(&card); }

    int Init(int* info) override { return Target().Init(info); }
    void SetOutmode(int axis, int mode) override { Target().SetOutmode(axis, mode); }
    void SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled) override
    {
        Target().SetAxisMode(axis, limitsActiveHigh, driveAlarmDisabled);
    }
    void SetOutput(std::uint32_t word, std::uint32_t levelMask) override { Target().SetOutput(word, levelMask); }
    std::uint32_t GetInput(std::uint32_t levelMask) override { return Target().GetInput(levelMask); }
    std::uint32_t GetAxisStatus(int axis) override { return Target().GetAxisStatus(axis); }
    std::int32_t GetPos(int axis) override { return Target().GetPos(axis); }
    std::int32_t GetHPos(int axis) override { return Target().GetHPos(axis); }
    void SetPos(int axis, std::int32_t position) override { Target().SetPos(axis, position); }
    void TMove(int axis, double speed, double acceleration, std::int32_t target) override
    {
        Target().TMove(axis, speed, acceleration, target);
    }
    void VMove(int axis, double speed, double acceleration, int direction) override
    {
        Target().VMove(axis, speed, acceleration, direction);
    }
    void HMove(int axis, double speed, double acceleration) override { Target().HMove(axis, speed, acceleration); }
    void LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2, double startSpeed, double speed,
                  double acceleration) override
    {
        Target().LineMove(axis1, target1, axis2, target2, startSpeed, speed, acceleration);
    }
    void ChangeSpeed(int axis, double speed, double acceleration) override
    {
        Target().ChangeSpeed(axis, speed, acceleration);
    }
    void DecelStop(int axis) override { Target().DecelStop(axis); }
    void SuddenStop(int axis) override { Target().SuddenStop(axis); }

private:
    Card& Target() { return *card_.load(); }

    OfflineCard offline_;
    std::atomic<Card*> card_{&offline_};
};

} // namespace vantor
