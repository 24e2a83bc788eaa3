// Loading card plugins: what the loader refuses and why, and what crosses the C table.
#include "machine/plugin/plugin_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace vantor {
namespace {

using ::testing::HasSubstr;
using ::testing::Return;

// One row of the refusal table: `path` and `configuration` go into the PluginCard, `refusal` and
// `reasonPart` are what must come out. Only a part of the reason is given, so the wording around
// it is free to change.
struct RefusalCase {
    const char* name;
    std::string path;
    const char* configuration;
    CardPluginRefusal refusal;
    const char* reasonPart;
};

// Every way a plugin can fail ends in Init reporting no card, with the reason on standard error
// naming the file as the operator gave it; nothing is driven afterwards.
TEST(PluginCardRefusals, EachFaultEndsInNoCardWithItsReason)
{
    // The rows go from the outside in: the file, the library, its entry symbol, the table, and
    // last the card's own open. The small table claims a size that ends where `sudden_stop`
    // begins, so it is short of its last operation. "version 2" is written out here while the
    // plugin reports VANTOR_CARD_ABI_VERSION + 1, so this row depends on the current interface
    // version.
    const RefusalCase cases[] = {
        {"no such file", "/nonexistent/libcard.so", "", CardPluginRefusal::NoSuchFile, "cannot find the file"},
        {"a folder", VANTOR_SOURCE_DIR "/tests", "", CardPluginRefusal::NotRegularFile, "not a regular file"},
        {"not a library", VANTOR_SOURCE_DIR "/README.md", "", CardPluginRefusal::CannotLoad, "cannot load"},
        {"no entry symbol", VANTOR_PLUGIN_VANTOR_TEST_CARD_NO_ENTRY, "", CardPluginRefusal::NoEntry,
         "vantor_card_plugin_entry"},
        {"entry gives no table", VANTOR_PLUGIN_VANTOR_TEST_CARD_NO_TABLE, "", CardPluginRefusal::NoTable, "no table"},
        {"another interface version", VANTOR_PLUGIN_VANTOR_TEST_CARD_WRONG_VERSION, "",
         CardPluginRefusal::WrongVersion, "version 2"},
        {"table too small", VANTOR_PLUGIN_VANTOR_TEST_CARD_SMALL_TABLE, "", CardPluginRefusal::TableTooSmall,
         "at least"},
        {"an operation missing", VANTOR_PLUGIN_VANTOR_TEST_CARD_MISSING_OPERATION, "",
         CardPluginRefusal::MissingOperation, "get_hpos"},
        {"the card does not open", VANTOR_PLUGIN_VANTOR_TEST_CARD, "refuse", CardPluginRefusal::OpenFailed,
         "no card answers on the bus"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        PluginCard card(c.path, c.configuration);
        int info = 0;
        ::testing::internal::CaptureStderr();
        // The capture starts after the constructor, so the line compared below must have been
        // written by Init itself.
        EXPECT_EQ(card.Init(&info), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(card.Refusal(), c.refusal);
        EXPECT_FALSE(card.Open());
        EXPECT_THAT(card.Reason(), HasSubstr(c.reasonPart));
        // Comparing the whole text also shows that the reason is reported once, and with the path
        // as given, not a resolved one.
        EXPECT_EQ(said, "vantor: card plugin " + c.path + ": " + card.Reason() + "\n");
        // These calls must do nothing and must not crash, though no card was opened. Had the 500
        // or the 77 been kept anywhere, the read below would show it instead of 0.
        card.TMove(1, 1000, 1000, 500);
        card.SetPos(1, 77);
        EXPECT_EQ(card.GetPos(1), 0) << "a refused card reads nothing";
        EXPECT_EQ(card.GetInput(0), 0u);
    }
}

// A card that opens but reports itself not ready is the plugin's own verdict: start-up takes it
// as no card, and the loader has nothing to add.
TEST(PluginCardRefusals, APluginInitThatFailsIsPassedOn)
{
    // With "no-init" the C card is allocated but its `ready` stays 0. Open therefore succeeds, and
    // Init fills the int with 1 before it returns 0.
    PluginCard card(VANTOR_PLUGIN_VANTOR_TEST_CARD, "no-init");
    int info = 0;
    EXPECT_EQ(card.Init(&info), 0);
    // Init gives 0 for a refused plugin as well; Open and Refusal are what tell the two cases
    // apart.
    EXPECT_TRUE(card.Open());
    EXPECT_EQ(card.Refusal(), CardPluginRefusal::None);
    EXPECT_EQ(info, 1) << "the plugin filled the int";
}

// Reaches one plugin by two roundabout names, a path with dots in it and a symbolic link. Both
// must resolve to the same canonical path.
TEST(CardPluginLibrary, LoadsTheResolvedAbsolutePathOfARegularFile)
{
    const std::filesystem::path plugin(VANTOR_PLUGIN_VANTOR_TEST_CARD);
    // For a plugin at /b/p/x.so this builds /b/p/../p/./x.so, which names the same file.
    const std::filesystem::path winding = plugin.parent_path() / ".." / plugin.parent_path().filename() / "." /
                                          plugin.filename();
    const std::filesystem::path link = std::filesystem::temp_directory_path() / "vantor-plugin-link.so";
    // A failed ASSERT below leaves the test before its last line and the link stays behind.
    // create_symlink throws if the name exists, so a leftover has to go first; removing a missing
    // file is no error.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(plugin, link);
    for (const std::filesystem::path& name : {winding, link}) {
        SCOPED_TRACE(name.string());
        // A new library for each name, so the second load cannot pass on what the first one left.
        CardPluginLibrary library;
        std::string reason;
        ASSERT_EQ(library.Load(name.string(), reason), CardPluginRefusal::None) << reason;
        EXPECT_EQ(library.ResolvedPath(), std::filesystem::canonical(plugin).string());
        // Has to be an ASSERT, since the next line reads through the pointer.
        ASSERT_NE(library.Table(), nullptr);
        EXPECT_EQ(library.Table()->abi_version, VANTOR_CARD_ABI_VERSION);
    }
    std::filesystem::remove(link);
}

// The C card keeps what it is told: values read back are what crossed the table both ways.
TEST(PluginCardCalls, ValuesCrossTheCTableBothWays)
{
    PluginCard card(VANTOR_PLUGIN_VANTOR_TEST_CARD, "");
    int info = 0;
    ASSERT_EQ(card.Init(&info), 1);
    EXPECT_EQ(info, 1);
    // Close to the end of the 32-bit range, yet its negation still fits, which GetHPos needs
    // because the C card answers it with the negated position.
    card.SetPos(2, -2'000'000'000);
    EXPECT_EQ(card.GetPos(2), -2'000'000'000);
    // The opposite sign shows that the two position reads are not swapped in the table.
    EXPECT_EQ(card.GetHPos(2), 2'000'000'000);
    EXPECT_EQ(card.GetPos(1), 0);
    // The card stores word ^ levels, here 0x5A5A0001. GetInput applies its own mask to that, and
    // 0x5A5A0001 ^ 0x0F0F0000 gives 0x55550001.
    card.SetOutput(0xA5A5'0001u, 0xFFFF'0000u);
    EXPECT_EQ(card.GetInput(0x0F0F'0000u), (0xA5A5'0001u ^ 0xFFFF'0000u) ^ 0x0F0F'0000u);
    // Axis 2 is named first on purpose: each target must stay with its own axis, and a mix-up
    // would swap 123 and -456.
    card.LineMove(2, 123, 1, -456, 10, 20, 30);
    EXPECT_EQ(card.GetPos(1), -456);
    EXPECT_EQ(card.GetPos(2), 123);
    // The C card's status is 1 while position and target differ. Its moves set both at once, so it
    // is already back at 0.
    EXPECT_EQ(card.GetAxisStatus(1), 0u);
}

// Stands at the far end of the path, behind the forwarder, where it checks what is left of a call
// after the C table and the adapter.
class MockCard : public Card {
public:
    MOCK_METHOD(int, Init, (int*), (override));
    MOCK_METHOD(void, SetOutmode, (int, int), (override));
    MOCK_METHOD(void, SetAxisMode, (int, int, int), (override));
    MOCK_METHOD(void, SetOutput, (std::uint32_t, std::uint32_t), (override));
    MOCK_METHOD(std::uint32_t, GetInput, (std::uint32_t), (override));
    MOCK_METHOD(std::uint32_t, GetAxisStatus, (int), (override));
    MOCK_METHOD(std::int32_t, GetPos, (int), (override));
    MOCK_METHOD(std::int32_t, GetHPos, (int), (override));
    MOCK_METHOD(void, SetPos, (int, std::int32_t), (override));
    MOCK_METHOD(void, TMove, (int, double, double, std::int32_t), (override));
    MOCK_METHOD(void, VMove, (int, double, double, int), (override));
    MOCK_METHOD(void, HMove, (int, double, double), (override));
    MOCK_METHOD(void, LineMove, (int, std::int32_t, int, std::int32_t, double, double, double), (override));
    MOCK_METHOD(void, ChangeSpeed, (int, double, double), (override));
    MOCK_METHOD(void, DecelStop, (int), (override));
    MOCK_METHOD(void, SuddenStop, (int), (override));
};

// Writes the address in the form the forwarder reads back with strtoull in base 16. Taking a Card&
// matters: the forwarder casts the number straight to Card*, so it must be the address of the Card
// part and not of some derived object.
std::string AddressOf(Card& card)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(&card));
    return text;
}

// Through the C++ adapter a plugin author uses: every one of the sixteen operations arrives once,
// with its arguments exactly, and its answer comes back exactly.
TEST(PluginCardCalls, EveryOperationArrivesWithItsArgumentsThroughTheAdapter)
{
    ::testing::StrictMock<MockCard> behind;
    // `behind` is declared before the card and so outlives it; the forwarder holds a bare
    // reference to it. As a StrictMock it also fails the test on any call that was not announced.
    PluginCard card(VANTOR_PLUGIN_VANTOR_TEST_CARD_FORWARDING, AddressOf(behind));
    int info = 0;
    // Matches the pointer itself, so the caller's own int has to travel the whole way. The answer
    // 3 and the filled-in 7 differ, so neither can stand in for the other.
    EXPECT_CALL(behind, Init(&info)).WillOnce([](int* i) {
        *i = 7;
        return 3;
    });
    ASSERT_EQ(card.Init(&info), 3);
    EXPECT_EQ(info, 7);

    // Without a count, each of these expects exactly one call, checked when `behind` is destroyed.
    // Their order is not checked.
    EXPECT_CALL(behind, SetOutmode(2, 3));
    EXPECT_CALL(behind, SetAxisMode(1, 1, 0));
    EXPECT_CALL(behind, SetOutput(0x8000'0001u, 0x0000'FFFFu));
    EXPECT_CALL(behind, GetInput(0x1234'5678u)).WillOnce(Return(0xDEAD'BEEFu));
    EXPECT_CALL(behind, GetAxisStatus(2)).WillOnce(Return(0x1Fu));
    // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int.
    // The largest follows for GetHPos, so both ends of the range are covered.
    EXPECT_CALL(behind, GetPos(1)).WillOnce(Return(-2'147'483'647 - 1));
    EXPECT_CALL(behind, GetHPos(2)).WillOnce(Return(2'147'483'647));
    EXPECT_CALL(behind, SetPos(1, -42));
    // The fractions are exact in binary, so they can be compared for equality, and a speed or
    // acceleration cut to a whole number on the way would not match.
    EXPECT_CALL(behind, TMove(1, 12345.5, 250000.25, -99999));
    EXPECT_CALL(behind, VMove(2, 0.125, 1e9, -1));
    EXPECT_CALL(behind, HMove(1, 3000.0, 50000.0));
    EXPECT_CALL(behind, LineMove(2, 70000, 1, -30000, 100.0, 20000.0, 400000.0));
    EXPECT_CALL(behind, ChangeSpeed(1, -8000.0, 90000.0));
    EXPECT_CALL(behind, DecelStop(3));
    EXPECT_CALL(behind, SuddenStop(2));

    card.SetOutmode(2, 3);
    card.SetAxisMode(1, 1, 0);
    card.SetOutput(0x8000'0001u, 0x0000'FFFFu);
    EXPECT_EQ(card.GetInput(0x1234'5678u), 0xDEAD'BEEFu);
    EXPECT_EQ(card.GetAxisStatus(2), 0x1Fu);
    EXPECT_EQ(card.GetPos(1), -2'147'483'647 - 1);
    EXPECT_EQ(card.GetHPos(2), 2'147'483'647);
    card.SetPos(1, -42);
    card.TMove(1, 12345.5, 250000.25, -99999);
    card.VMove(2, 0.125, 1e9, -1);
    card.HMove(1, 3000.0, 50000.0);
    card.LineMove(2, 70000, 1, -30000, 100.0, 20000.0, 400000.0);
    card.ChangeSpeed(1, -8000.0, 90000.0);
    card.DecelStop(3);
    card.SuddenStop(2);
}

// A C++ plugin's own words for a refused configuration reach the operator through the adapter.
TEST(PluginCardCalls, AForwarderThatRefusesItsConfigurationIsAnOpenFailure)
{
    // strtoull finds no hexadecimal digit at the "n" and leaves its end pointer at the start, so
    // the forwarder gives its reason and returns no card.
    PluginCard card(VANTOR_PLUGIN_VANTOR_TEST_CARD_FORWARDING, "not an address");
    int info = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(card.Init(&info), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(card.Refusal(), CardPluginRefusal::OpenFailed);
    EXPECT_THAT(card.Reason(), HasSubstr("not the address of a card"));
}

} // namespace
} // namespace vantor
