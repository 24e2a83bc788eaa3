// A Card for tools that work on programs without a machine: there is no card behind it.
#pragma once

#include "machine/card.h"

namespace vantor {

// Init reports that no card is ready; reads give zero and commands are dropped. Checking or
// dumping a program never moves anything, so nothing here is ever asked to.
class OfflineCard : public Card {
public:
    int Init(int*) override { return 0; }
    void SetOutmode(int, int) override {}
    void SetAxisMode(int, int, int) override {}
    void SetOutput(std::uint32_t, std::uint32_t) override {}
    std::uint32_t GetInput(std::uint32_t) override { return 0; }
    std::uint32_t GetAxisStatus(int) override { return 0; }
    std::int32_t GetPos(int) override { return 0; }
    std::int32_t GetHPos(int) override { return 0; }
    void SetPos(int, std::int32_t) override {}
    void TMove(int, double, double, std::int32_t) override {}
    void VMove(int, double, double, int) override {}
    void HMove(int, double, double) override {}
    void LineMove(int, std::int32_t, int, std::int32_t, double, double, double) override {}
    void ChangeSpeed(int, double, double) override {}
    void DecelStop(int) override {}
    void SuddenStop(int) override {}
};

} // namespace vantor
