// Without a HAL rig the card does not come up, and a program built on it goes on as without one.
#include "hal/hal_card.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(NoRigHalCard, InitFailsAndTheCardStaysSilent)
{
    HalCard card;
    int info = 7;
    EXPECT_LT(card.Init(&info), 1);
    EXPECT_FALSE(card.Fault().empty());
    card.TMove(1, 1000, 1000, 500);
    EXPECT_EQ(card.GetPos(1), 0);
    EXPECT_EQ(card.GetAxisStatus(1), 0u);
    EXPECT_EQ(card.GetInput(0xFFFF), 0u);
}

} // namespace
} // namespace vantor
