#include "machine/machine_io.h"

#include "scripted_card.h"

#include <gtest/gtest.h>

#include <bit>
#include <thread>

namespace vantor {
namespace {

// Each thread switches only its own output on and off, so every change flips exactly one bit. If
// one thread's read-modify-write overwrote the other's, a thread would find its own bit missing
// right after setting it; if the card writes ran out of the order of the changes, two successive
// words written to the card would differ in no bit or in two.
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
    int outOfOrderWrites = 0;
    std::uint32_t previous = 0;
    for (const OutputWrite& write : outputs) {
        if (std::popcount(previous ^ write.word) != 1)
            ++outOfOrderWrites;
        previous = write.word;
    }
    EXPECT_EQ(outOfOrderWrites, 0);
}

} // namespace
} // namespace vantor
