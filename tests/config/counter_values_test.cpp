/*
 * Checks that counters survive being kept as named 32-bit words in a keyed store. The in-memory
 * store logs names in the order they were written, so both the order and the final contents can be
 * compared. Writing takes a group that selects which counters go out, while reading takes whatever
 * is present and leaves the rest alone. The key has to exist before either does anything.
 */
#include "config/counter_values.h"

#include "platform/testing/memory_counter_store.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// The sixteen numbers all differ, so two swapped fields cannot pass unnoticed, and some are
// negative to exercise the signed fields.
CounterValues SampleValues()
{
    CounterValues v;
    v.HolesDrilled = 12, v.TotalHoles = 40, v.PartsDone = 3, v.PartsTarget = 10;
    v.PartLimitOn = 1, v.TotalTimeMs = 3600000;
    v.MachinePosX = -500, v.MachinePosY = 700, v.WorkOriginX = 100, v.WorkOriginY = -200;
    v.G25PosX = 11, v.G25PosY = 22, v.G25OriginX = -33, v.G25OriginY = 44;
    v.RepositionShiftX = 100000, v.RepositionShiftY = -100;
    return v;
}

// WriteLog is compared as a sequence, so a changed order fails even when the stored values are
// right. The hole total goes out twice, first as "--" and later under its own name. Groups 3 and
// -1 must write nothing.
TEST(CounterValues, EachGroupWritesItsValuesInItsOrder)
{
    const struct {
        const char* name;
        int group;
        std::vector<std::string> written;
    } cases[] = {
        {"all", CountersAll,
         {"--", "已加工零件数", "总加工零件数", "已钻孔数", "总钻孔数", "总量限制", "总时长",
          "axisActposX", "axisActposY", "GJX", "GJY", "RepositionShiftX", "RepositionShiftY"}},
        {"progress", CountersProgress,
         {"已钻孔数", "axisActposX", "axisActposY", "GJX", "GJY", "RepositionShiftX", "RepositionShiftY"}},
        {"G25", CountersG25, {"G25ActX", "G25ActY", "G25GJX", "G25GJY"}},
        {"unknown group", 3, {}},
        {"negative group", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCounterStore store;
        // Without the key the writes would be dropped and the log would stay empty.
        store.CreateKey();
        WriteCounterValues(store, SampleValues(), c.group);
        EXPECT_EQ(store.WriteLog(), c.written);
    }
}

// A negative counter is stored as its two's complement: -500 becomes 4294967296 - 500 =
// 0xFFFFFE0C, and -33 becomes 0xFFFFFFDF.
TEST(CounterValues, SignedValuesAreStoredAsTheirThirtyTwoBitWords)
{
    MemoryCounterStore store;
    store.CreateKey();

    WriteCounterValues(store, SampleValues(), CountersAll);
    // The G25 counters are not part of CountersAll and need a write of their own.
    WriteCounterValues(store, SampleValues(), CountersG25);

    const std::map<std::string, std::uint32_t> expected = {
        {"--", 40},           {"已加工零件数", 3},         {"总加工零件数", 10},
        {"已钻孔数", 12},     {"总钻孔数", 40},            {"总量限制", 1},
        {"总时长", 3600000},  {"axisActposX", 0xFFFFFE0C}, {"axisActposY", 700},
        {"GJX", 100},         {"GJY", 0xFFFFFF38},         {"G25ActX", 11},
        {"G25ActY", 22},      {"G25GJX", 0xFFFFFFDF},      {"G25GJY", 44},
        {"RepositionShiftX", 100000}, {"RepositionShiftY", 0xFFFFFF9C},
    };
    EXPECT_EQ(store.Values(), expected);
}

TEST(CounterValues, NothingIsWrittenOrReadWithoutTheKey)
{
    MemoryCounterStore store;
    CounterValues values = SampleValues();

    WriteCounterValues(store, values, CountersAll);
    EXPECT_FALSE(ReadCounterValues(store, values));

    EXPECT_FALSE(store.KeyExists());
    EXPECT_TRUE(store.Values().empty());
    EXPECT_EQ(values.TotalHoles, 40u);
}

TEST(CounterValues, ReadTakesEveryStoredValueAndKeepsTheMissingOnes)
{
    MemoryCounterStore store;
    store.Put("已钻孔数", 5);
    store.Put("axisActposX", 0xFFFFFFFF);
    store.Put("G25GJY", 0x80000000);
    store.Put("RepositionShiftY", 0xFFFFFF9B);
    CounterValues values = SampleValues();

    EXPECT_TRUE(ReadCounterValues(store, values));

    EXPECT_EQ(values.RepositionShiftY, -101);
    EXPECT_EQ(values.RepositionShiftX, 100000);
    EXPECT_EQ(values.HolesDrilled, 5u);
    EXPECT_EQ(values.MachinePosX, -1);
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(values.G25OriginY, -2147483647 - 1);
    EXPECT_EQ(values.PartsDone, 3u);
    EXPECT_EQ(values.WorkOriginY, -200);
}

// "--" is read before the main name, so 77 followed by 88 ends as 88; a missing name leaves the
// earlier value standing.
TEST(CounterValues, TotalHolesComesFromEitherCopyTheMainOneWinning)
{
    const struct {
        const char* name;
        std::optional<std::uint32_t> copy;
        std::optional<std::uint32_t> main;
        std::uint32_t total;
    } cases[] = {
        {"second copy alone", 77, std::nullopt, 77},
        {"main value alone", std::nullopt, 88, 88},
        {"both, main read last", 77, 88, 88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCounterStore store;
        store.CreateKey();
        if (c.copy)
            store.Put("--", *c.copy);
        if (c.main)
            store.Put("总钻孔数", *c.main);
        CounterValues values;
        ASSERT_TRUE(ReadCounterValues(store, values));
        EXPECT_EQ(values.TotalHoles, c.total);
    }
}

} // namespace
} // namespace vantor
