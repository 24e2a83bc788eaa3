#include "machine/machine_io.h"

#include "scripted_card.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantor {
namespace {

// Each thread switches only its own output on and off; if a read-modify-write of one thread ever
// overwrote the other's, a thread would find its own bit missing right after setting it.
TEST(OutputsThreaded, TwoThreadsSwitchingDifferentOutputsNeverLoseAChange)
{
    MachineFixture fx;
    std::atomic<int> lostChanges{0};
    const auto toggle = [&](std::uint32_t bit) {
        for (int i = 0; i < 20000; ++i) {
            SetOutputBits(fx.machine, bit);
            if ((fx.machine.State.OutputImage.load() & bit) == 0)
                ++lostChanges;
            ClearOutputBits(fx.machine, bit);
            if ((fx.machine.State.OutputImage.load() & bit) != 0)
                ++lostChanges;
        }
        SetOutputBits(fx.machine, bit);
    };

    std::thread first(toggle, 0x1u);
    std::thread second(toggle, 0x100u);
    first.join();
    second.join();

    EXPECT_EQ(lostChanges.load(), 0);
    EXPECT_EQ(fx.machine.State.OutputImage.load(), 0x101u);
    const std::vector<OutputWrite> outputs = fx.card.Outputs();
    ASSERT_EQ(outputs.size(), 80002u);
    EXPECT_EQ(outputs.back().word, 0x101u);
}

} // namespace
} // namespace vantor
