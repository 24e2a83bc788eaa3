/*
 * Checks that counters and positions survive a restart of the program. Values are put into a
 * simulated store, LoadCounters brings them into the machine state and sets the card's positions,
 * and SaveCounters writes chosen groups back. The store holds unsigned 32-bit numbers while
 * positions are signed, so negative values travel as their two's complement. The write log shows
 * which keys were written and in what order, and the values show what a later start would find.
 */
#include "machine/machine_counters.h"

#include "scripted_card.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using Positions = std::vector<std::pair<int, std::int32_t>>;

// An axis that does not home starts again at 0, and its G25 position is shifted by the same amount
// so that the distance between them stays. For X, 5000 and 7000 become 0 and 2000; for Y, -300 and
// 900 become 0 and 1200. An axis with homing keeps both values as stored.
TEST(MachineCounters, AxisWithoutHomingRestartsAtZeroKeepingItsG25Distance)
{
    const struct {
        const char* name;
        bool xHoming;
        bool yHoming;
        std::int32_t posX, g25X, posY, g25Y;
    } cases[] = {
        {"X homing disabled", false, true, 0, 2000, -300, 900},
        {"Y homing disabled", true, false, 5000, 7000, 0, 1200},
        {"both homing", true, true, 5000, 7000, -300, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineFixture fx;
        fx.machine.Params.XHomeEnabled = c.xHoming;
        fx.machine.Params.YHomeEnabled = c.yHoming;
        fx.counterStore.Put("axisActposX", 5000);
        fx.counterStore.Put("G25ActX", 7000);
        // The cast stores -300 as 4294966996, and loading must turn it back into -300.
        fx.counterStore.Put("axisActposY", static_cast<std::uint32_t>(-300));
        fx.counterStore.Put("G25ActY", 900);

        LoadCounters(fx.machine);

        EXPECT_EQ(fx.machine.State.MachinePosX.load(), c.posX);
        EXPECT_EQ(fx.machine.State.G25PosX.load(), c.g25X);
        EXPECT_EQ(fx.machine.State.MachinePosY.load(), c.posY);
        EXPECT_EQ(fx.machine.State.G25PosY.load(), c.g25Y);
        EXPECT_EQ(fx.card.PositionsSet(), (Positions{{1, c.posX}, {2, c.posY}}));
        // The load writes the adjusted position back as well. If the store kept 5000 beside a
        // state of 0, a later start would work from the old position.
        EXPECT_EQ(fx.counterStore.Values().at("axisActposX"), static_cast<std::uint32_t>(c.posX));
    }
}

TEST(MachineCounters, LoadReadsEveryValueAndSavesThemBackWhole)
{
    MachineFixture fx;
    const std::map<std::string, std::uint32_t> stored = {
        {"--", 40},          {"已加工零件数", 3},  {"总加工零件数", 10}, {"已钻孔数", 12},
        {"总钻孔数", 40},    {"总量限制", 1},      {"总时长", 123456},   {"axisActposX", 100},
        {"axisActposY", 200}, {"GJX", 10},         {"GJY", 20},          {"G25ActX", 1},
        {"G25ActY", 2},      {"G25GJX", 3},        {"G25GJY", 4},        {"RepositionShiftX", 100000},
        {"RepositionShiftY", 100},
    };
    for (const auto& [name, value] : stored)
        fx.counterStore.Put(name, value);

    LoadCounters(fx.machine);

    const MachineState& s = fx.machine.State;
    EXPECT_EQ(s.TotalHoles.load(), 40u);
    EXPECT_EQ(s.PartsDone.load(), 3u);
    EXPECT_EQ(s.PartsTarget.load(), 10u);
    EXPECT_EQ(s.HolesDrilled.load(), 12u);
    EXPECT_TRUE(s.PartLimitOn.load());
    EXPECT_EQ(s.TotalTimeMs.load(), 123456u);
    EXPECT_EQ(s.WorkOriginX.load(), 10);
    EXPECT_EQ(s.WorkOriginY.load(), 20);
    EXPECT_EQ(s.G25OriginX.load(), 3);
    EXPECT_EQ(s.G25OriginY.load(), 4);
    EXPECT_EQ(s.RepositionShiftX.load(), 100000) << "a run beyond a repositioning resumes shifted";
    EXPECT_EQ(s.RepositionShiftY.load(), 100);
    // The stored values hold no entry for this flag; it is expected to be up once the non-zero
    // shifts are loaded.
    EXPECT_TRUE(s.Repositioned.load());
    // The four G25 keys are absent from the writes: the load reads them but does not save them
    // back. They keep their stored values, so the whole store still equals what was put in.
    EXPECT_EQ(fx.counterStore.WriteLog(),
              (std::vector<std::string>{"--", "已加工零件数", "总加工零件数", "已钻孔数", "总钻孔数",
                                        "总量限制", "总时长", "axisActposX", "axisActposY", "GJX",
                                        "GJY", "RepositionShiftX", "RepositionShiftY"}));
    EXPECT_EQ(fx.counterStore.Values(), stored);
    EXPECT_EQ(fx.card.PositionsSet(), (Positions{{1, 100}, {2, 200}}));
}

// The hole total is kept under two keys. With "--" alone present, 321 must reach the state and
// also be written under the other key, which makes the pair complete again.
TEST(MachineCounters, SecondCopyAloneRestoresTotalHoles)
{
    MachineFixture fx;
    fx.counterStore.Put("--", 321);

    LoadCounters(fx.machine);

    EXPECT_EQ(fx.machine.State.TotalHoles.load(), 321u);
    EXPECT_EQ(fx.counterStore.Values().at("总钻孔数"), 321u);
}

// Without a key in the store, the load writes nothing and leaves the total at 0, but it still sets
// both card positions. The second half plays the first close and the next start.
TEST(MachineCounters, FirstStartReadsAndWritesNothingAndTheFirstCloseIsFoundNextTime)
{
    MachineFixture first;
    first.machine.State.MachinePosX = 0;

    LoadCounters(first.machine);

    EXPECT_FALSE(first.counterStore.KeyExists());
    EXPECT_TRUE(first.counterStore.WriteLog().empty());
    EXPECT_EQ(first.machine.State.TotalHoles.load(), 0u);
    EXPECT_EQ(first.card.PositionsSet(), (Positions{{1, 0}, {2, 0}}));

    // Later in start-up the framework creates the key; the close then saves into it.
    first.counterStore.CreateKey();
    first.machine.State.HolesDrilled = 17;
    first.machine.State.MachinePosY = -42;
    SaveCounters(first.machine, CountersAll);

    MachineFixture next;
    // Copying the values into a second machine stands for the restart: nothing but the store's
    // contents passes from one to the other.
    for (const auto& [name, value] : first.counterStore.Values())
        next.counterStore.Put(name, value);
    LoadCounters(next.machine);
    EXPECT_EQ(next.machine.State.HolesDrilled.load(), 17u);
    EXPECT_EQ(next.machine.State.MachinePosY.load(), -42);
    EXPECT_EQ(next.card.PositionsSet(), (Positions{{1, 0}, {2, -42}}));
}

// The whole map is compared, so a key too many fails as surely as one missing. The two groups
// together leave out the part counts, the hole totals and the total time. The negative positions
// -1 and -3 appear as 0xFFFFFFFF and 0xFFFFFFFD.
TEST(MachineCounters, ProgressAndG25GroupsWriteTheCurrentState)
{
    MachineFixture fx;
    fx.counterStore.CreateKey();
    fx.machine.State.HolesDrilled = 8;
    fx.machine.State.MachinePosX = -1;
    fx.machine.State.G25PosY = 77;
    fx.machine.State.RepositionShiftX = -3;

    SaveCounters(fx.machine, CountersProgress);
    SaveCounters(fx.machine, CountersG25);

    const std::map<std::string, std::uint32_t> expected = {
        {"已钻孔数", 8}, {"axisActposX", 0xFFFFFFFF}, {"axisActposY", 0}, {"GJX", 0}, {"GJY", 0},
        {"G25ActX", 0},  {"G25ActY", 77},             {"G25GJX", 0},      {"G25GJY", 0},
        {"RepositionShiftX", 0xFFFFFFFD}, {"RepositionShiftY", 0},
    };
    EXPECT_EQ(fx.counterStore.Values(), expected);
}

} // namespace
} // namespace vantor
