/*
 * Checks the helpers between the card's 32-bit port words and the rest of the machine code. Masks
 * from the parameters link a function to its bits, inputs and axis status are read twice to filter
 * bounce, and outputs change through an image of the whole word. The waits on busy flags and the
 * queue of drilled steps are covered too. A scripted card supplies the reads and a manual clock
 * counts the waits, so limits and delays are checked exactly and without real time passing.
 */
#include "machine/machine_io.h"

#include "scripted_card.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Port n maps to bit n - 1, so port 16 gives 0x8000. A number outside 1 to 32 gives 0, a mask that
// matches no word, instead of a shift outside the word's width.
TEST(InputPorts, PortMaskIsTheBitOfThePortOrZero)
{
    const struct {
        const char* name;
        int port;
        std::uint32_t mask;
    } cases[] = {
        {"port 0 is not wired", 0, 0},     {"port 1", 1, 0x1},
        {"port 16", 16, 0x8000},           {"port 32", 32, 0x80000000},
        {"port 33 does not exist", 33, 0}, {"negative port", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InputPortMask(c.port), c.mask);
    }
}

// Mask 0x4 is found in 0x5 (binary 101) but not in 0x3 (binary 011). An unwired function has mask
// 0 and stays inactive even when the word is all ones.
TEST(InputPorts, FunctionIsActiveWhenTheWordHasItsPortBit)
{
    MachineParams params;
    params.InputMask[static_cast<int>(InputFunction::StartButton)] = 0x4;
    // Port 32 occupies the sign bit of the signed mask entry, so the mask is negative. Activity
    // must therefore be decided by the bits, not by a comparison such as greater than zero.
    params.InputMask[static_cast<int>(InputFunction::DrillLowerButton)] = static_cast<std::int32_t>(0x80000000u);
    const struct {
        const char* name;
        InputFunction function;
        std::uint32_t word;
        bool active;
    } cases[] = {
        {"wired and on", InputFunction::StartButton, 0x5, true},
        {"wired and off", InputFunction::StartButton, 0x3, false},
        {"port 32 on", InputFunction::DrillLowerButton, 0x80000000, true},
        {"unwired never active", InputFunction::PauseButton, 0xFFFFFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InputActive(params, c.function, c.word), c.active);
    }
}

// The texts are compared literally, so an enumerator added without its label, which would shift
// the ones after it, shows up here. Output texts begin with a two-digit number; input labels do
// not.
TEST(InputPorts, LabelsAndTextsFollowTheEnumerations)
{
    EXPECT_EQ(InputFunctionLabel(InputFunction::SyncSignal1), "同步信号1");
    EXPECT_EQ(InputFunctionLabel(InputFunction::SingleContinuous), "单次/连续");
    EXPECT_EQ(InputFunctionLabel(InputFunction::UndefinedInput), "未定义");
    EXPECT_EQ(InputFunctionLabel(InputFunction::DrillLowerButton), "钻头下降");
    EXPECT_EQ(OutputFunctionText(OutputFunction::DrillMotorOn), "01钻床开");
    EXPECT_EQ(OutputFunctionText(OutputFunction::HoldDown), "15压板压紧");
    EXPECT_EQ(OutputFunctionText(OutputFunction::NoFunction), "16无");
}

// Two reads with the filter time between them must be equal for the word to count. When they
// differ, the caller still gets the first read, but marked unstable, so it has to look at Stable
// before using Word.
TEST(FilteredReads, InputsCountOnlyWhenBothReadsAgree)
{
    const struct {
        const char* name;
        std::vector<std::uint32_t> reads;
        bool stable;
        std::uint32_t word;
    } cases[] = {
        {"equal reads", {0x12, 0x12}, true, 0x12},
        {"bounce gives the first read, unstable", {0x12, 0x13}, false, 0x12},
        {"nothing active", {0, 0}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineFixture fx;
        fx.machine.Advanced.GeneralFilterUs = 350;
        fx.machine.Advanced.InputLevelMask = 0xF0F0;
        fx.card.ScriptInputs(c.reads);

        const InputRead read = ReadInputs(fx.machine);

        EXPECT_EQ(read.Stable, c.stable);
        EXPECT_EQ(read.Word, c.word);
        // The level mask must go with both reads; otherwise the two words could differ without any
        // bounce.
        EXPECT_EQ(fx.card.InputLevelMasks(), (std::vector<std::uint32_t>{0xF0F0, 0xF0F0}));
        // The filter time is spent in a busy wait, since the sleeps of this clock go in whole
        // milliseconds, far longer than 350 µs.
        EXPECT_EQ(fx.clock.BusyWaitedMicroseconds(), 350);
        EXPECT_EQ(fx.clock.Sleeps(), 0);
    }
}

// The two reads may differ in bits 0x08 and 0x20 and still be accepted, with the first one stored.
// For example, 0x09 and 0x01 differ by 0x08, so 0x09 is kept. A difference in any other tested bit
// discards both reads, and the previous status is returned.
TEST(FilteredReads, AxisStatusToleratesOriginAndBit0x20Only)
{
    const struct {
        const char* name;
        int axis;
        std::vector<std::uint32_t> reads;
        std::uint32_t result;
    } cases[] = {
        {"equal reads are stored", kAxisX, {0x03, 0x03}, 0x03},
        {"origin bit differs", kAxisX, {0x09, 0x01}, 0x09},
        {"bit 0x20 differs", kAxisY, {0x01, 0x21}, 0x01},
        {"both tolerated bits differ", kAxisY, {0x28, 0x00}, 0x28},
        {"moving bit differs keeps the stored status", kAxisX, {0x01, 0x00}, 0x10},
        {"limit bit differs keeps the stored status", kAxisY, {0x02, 0x00}, 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineFixture fx;
        // None of the scripted reads contains 0x10, so finding it afterwards proves that the old
        // status was kept. It also shows that the other axis was not touched.
        fx.machine.State.AxisStatusX = 0x10;
        fx.machine.State.AxisStatusY = 0x10;
        fx.machine.Advanced.DedicatedFilterUs = 120;
        fx.card.ScriptStatus(c.axis, c.reads);

        EXPECT_EQ(ReadAxisStatus(fx.machine, c.axis), c.result);

        const auto& stored = c.axis == kAxisX ? fx.machine.State.AxisStatusX : fx.machine.State.AxisStatusY;
        const auto& other = c.axis == kAxisX ? fx.machine.State.AxisStatusY : fx.machine.State.AxisStatusX;
        EXPECT_EQ(static_cast<std::uint32_t>(stored.load()), c.result);
        EXPECT_EQ(other.load(), 0x10);
        EXPECT_EQ(fx.clock.BusyWaitedMicroseconds(), 120);
    }
}

// Each call changes the image and sends all of it: 0x5, then 0xD with 0x8 added, then 0xC with 0x1
// cleared. ChangeOutputBits takes the bits to set first and the bits to clear second, giving 0x30
// in a single write. Clearing 0x100, which is not set, still writes the word again.
TEST(Outputs, EveryChangeWritesTheWholeWordWithTheLevelMask)
{
    MachineFixture fx;
    fx.machine.Advanced.OutputLevelMask = 0x00FF;

    SetOutputBits(fx.machine, 0x5);
    SetOutputBits(fx.machine, 0x8);
    ClearOutputBits(fx.machine, 0x1);
    ChangeOutputBits(fx.machine, 0x30, 0xC);
    ClearOutputBits(fx.machine, 0x100);

    const std::vector<OutputWrite> expected = {
        {0x5, 0xFF}, {0xD, 0xFF}, {0xC, 0xFF}, {0x30, 0xFF}, {0x30, 0xFF}};
    EXPECT_EQ(fx.card.Outputs(), expected);
    EXPECT_EQ(fx.machine.State.OutputImage.load(), 0x30u);
}

TEST(Outputs, FunctionMaskIsItsOutputMaskEntry)
{
    MachineParams params;
    params.OutputMask[static_cast<int>(OutputFunction::ClampClose)] = 0x6;
    EXPECT_EQ(OutputFunctionMask(params, OutputFunction::ClampClose), 0x6u);
    EXPECT_EQ(OutputFunctionMask(params, OutputFunction::AirBlow), 0u);
}

// Both waits return even if the flag stays up: after 100 sleeps for the monitor and 1000 for the
// executor, at 1 ms each. They report nothing here, so a caller cannot tell an idle partner from
// an expired limit by the call alone.
TEST(Handshakes, WaitsGiveUpAfterTheirLimit)
{
    const struct {
        const char* name;
        bool executor;
        int clearsAfterSleeps;  // 0: stays busy
        int sleeps;
    } cases[] = {
        {"monitor idle at once", false, -1, 0},
        {"monitor idle after two sleeps", false, 2, 2},
        {"monitor still busy after a hundred sleeps", false, 0, 100},
        {"executor idle after 40 sleeps", true, 40, 40},
        {"executor still busy after a thousand sleeps", true, 0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineFixture fx;
        std::atomic<bool>& busy = c.executor ? fx.machine.State.ExecutorBusy : fx.machine.State.MonitorBusy;
        // A value of -1 starts with the flag already down. A value of 0 starts busy and matches no
        // sleep count after a wait, so the flag stays up.
        busy = c.clearsAfterSleeps >= 0;
        fx.clock.afterWait = [&] {
            if (fx.clock.Sleeps() == c.clearsAfterSleeps)
                busy = false;
        };

        if (c.executor)
            WaitExecutorIdle(fx.machine);
        else
            WaitMonitorIdle(fx.machine);

        EXPECT_EQ(fx.clock.Sleeps(), c.sleeps);
        EXPECT_EQ(fx.clock.Ticks(), c.sleeps * 1000);
    }
}

// A sleep inside a worker pass ends at the first slice that finds the run flag down.
TEST(Handshakes, SleepInAPassEndsWhenTheRunFlagFalls)
{
    const struct {
        const char* name;
        int ms;
        int flagFallsAfterSleeps;  // 0: stays up
        bool slept;
        int sleeps;
    } cases[] = {
        {"the whole time", 250, 0, true, 250},
        {"ended after 3 ms", 250, 3, false, 3},
        {"flag already down", 250, -1, false, 0},
        {"nothing to sleep", 0, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        // The flag falls from inside the clock's hook, between two slices, as if another thread
        // had lowered it during the sleep.
        std::atomic<bool> running = c.flagFallsAfterSleeps >= 0;
        clock.afterWait = [&] {
            if (clock.Sleeps() == c.flagFallsAfterSleeps)
                running = false;
        };
        // The result is true when the full time has passed, and that includes a time of 0. If the
        // flag falls after 3 of 250 ms, the call returns false after three slices, and a flag that
        // is already down allows no sleep at all.
        EXPECT_EQ(SleepWhileSet(clock, running, c.ms), c.slept);
        EXPECT_EQ(clock.Sleeps(), c.sleeps);
        EXPECT_EQ(clock.Ticks(), c.sleeps * 1000);
    }
}

// Taking from an empty queue gives no value instead of blocking or failing. Step 2 is still queued
// when Clear runs, so the last two checks show that it was dropped.
TEST(DrilledSteps, QueueHandsOutStepsOldestFirstUntilCleared)
{
    DrilledQueue queue;
    EXPECT_EQ(queue.TakeOldest(), std::nullopt);
    queue.Append(4);
    queue.Append(9);
    queue.Append(2);
    EXPECT_EQ(queue.TakeOldest(), 4u);
    EXPECT_EQ(queue.TakeOldest(), 9u);
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.TakeOldest(), std::nullopt);
}

} // namespace
} // namespace vantor
