// The I/O diagnosis, status-word, input settings and output meaning dialogs without a window,
// on the simulated workshop machine.
#include "app/input_settings_dialog.h"
#include "app/io_diagnosis_dialog.h"
#include "app/output_meaning_dialog.h"
#include "tests/app/app_machine.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Calls the dialogs' logic as free functions on plain values or a simulated machine. The diagnosis
// and status tests set ports, alarms or output boxes, then read back the signals, the shared
// output word and the card's terminals. The settings tests use a local MachineParams: a row or
// selection is worked out from the port masks, edited, and written back as masks, where port n is
// bit n - 1. Each test builds its own machine or parameters, so their order does not matter.
TEST(IoDiagnosisDialog, ShowsTheLowSixteenInputsAndTheAxisSignals)
{
    AppMachine m;
    const IoSignals before = ReadIoSignals(m.machine);
    // Two of the sixteen ports the workshop machine leaves inactive at rest.
    std::vector<int> idle;
    for (int port = 1; port <= kDiagnosedPorts; ++port)
        if (!before.Inputs[static_cast<std::size_t>(port - 1)])
            idle.push_back(port);
    ASSERT_GE(idle.size(), 2u);
    const int first = idle.front();
    const int last = idle.back();
    m.card.SetInputPort(first, true);
    m.card.SetInputPort(last, true);
    m.card.SetInputPort(17, true);  // beyond the sixteen boxes
    m.card.SetDriveAlarm(kAxisY, true);
    const IoSignals signals = ReadIoSignals(m.machine);
    for (int port = 1; port <= kDiagnosedPorts; ++port) {
        const auto i = static_cast<std::size_t>(port - 1);
        EXPECT_EQ(signals.Inputs[i], before.Inputs[i] || port == first || port == last) << port;
    }
    EXPECT_FALSE(signals.Axis[3]) << "XAlm";
    EXPECT_TRUE(signals.Axis[7]) << "YAlm";
    EXPECT_EQ(InputBoxText(1), "I01");
    EXPECT_EQ(OutputBoxText(16), "O16");
    EXPECT_EQ(AxisSignalText(0), "XEl+");
    EXPECT_EQ(AxisSignalText(6), "YOrg");
}

TEST(IoDiagnosisDialog, AnOutputBoxWritesTheWholeWordAtOnce)
{
    AppMachine m;
    // Box 5 is bit 4 (0x10) and box 1 is bit 0 (0x01), so the second click has to keep the first
    // one's bit to give 0x11.
    ClickOutputBox(m.machine, 5, true);
    ClickOutputBox(m.machine, 1, true);
    EXPECT_EQ(m.machine.State.OutputImage.load(), 0x11u);
    EXPECT_EQ(m.card.OutputPorts(), 0x11u) << "the terminals follow";
    ClickOutputBox(m.machine, 5, false);
    EXPECT_EQ(m.machine.State.OutputImage.load(), 0x01u);
    EXPECT_EQ(m.card.OutputPorts(), 0x01u);
    const auto boxes = OutputBoxes(0x8001u);
    EXPECT_TRUE(boxes[0]);
    EXPECT_TRUE(boxes[15]);
    EXPECT_FALSE(boxes[1]);
}

TEST(StatusWordsDialog, WordsArePrintedInEightColumnsOfHex)
{
    EXPECT_EQ(StatusWordText(0x1a), "      1a");
    EXPECT_EQ(StatusWordText(-1), "ffffffff");
    AppMachine m;
    m.card.SetDriveAlarm(kAxisX, true);
    const StatusWords words = ReadStatusWords(m.machine);
    EXPECT_EQ(words.X.size(), 8u);
    // std::stoul skips the leading blanks of the padded text. The alarm raised on X must set bit
    // 0x10 in X's word and leave Y's clear.
    EXPECT_NE(std::stoul(words.X, nullptr, 16) & 0x10u, 0u) << words.X;
    EXPECT_EQ(std::stoul(words.Y, nullptr, 16) & 0x10u, 0u) << words.Y;
}

TEST(InputSettingsList, RowsShowPortAndMaskOfEachFunction)
{
    MachineParams params;
    params.InputMask[0] = 0;
    params.InputMask[8] = 0x40000000;
    // Bit 31 is the sign bit, so this mask is negative; the row must still find port 32 and print
    // plain hex.
    params.InputMask[9] = static_cast<std::int32_t>(0x80000000u);
    params.InputMask[36] = 0x4;
    struct Case {
        int function;
        std::array<std::string, 5> cells;
    };
    // The first cell is the function index plus one, and the port is the bit number plus one:
    // 0x40000000 is bit 30, so port 31.
    const Case cases[] = {
        {0, {"1", "同步信号1", "输入00", "0", "0x00000000"}},
        {8, {"9", "启动", "输入31", "0", "0x40000000"}},
        {9, {"10", "暂停", "输入32", "0", "0x80000000"}},
        {36, {"37", "钻头下降", "输入03", "0", "0x00000004"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputSettingsRowOf(params, c.function).Cells, c.cells) << c.function;
    EXPECT_EQ(InputSettingsRowCount(), 37);
    EXPECT_EQ(PortBoxCaption(8), "设置\"启动\"端口值");
}

TEST(InputSettingsList, PortBoxAcceptsZeroToThirtyTwo)
{
    struct Case {
        const char* text;
        std::optional<int> port;
    };
    // Text counts up to its first non-digit, so "7x" gives 7. "abc" gives 0, which is in range and
    // raises no message.
    const Case cases[] = {
        {"31", 31}, {"32", 32}, {"0", 0}, {"abc", 0}, {"7x", 7}, {"33", std::nullopt}, {"-1", std::nullopt},
    };
    for (const Case& c : cases) {
        RecordingPrompter prompter;
        EXPECT_EQ(ReadPortText(c.text, prompter), c.port) << c.text;
        // This tests the optional itself and not its number, so an expected port 0 also means no
        // message.
        EXPECT_EQ(prompter.Messages().size(), c.port ? 0u : 1u) << c.text;
        if (!c.port) {
            EXPECT_EQ(prompter.Messages()[0].text, "端口值必须为0~32的数");
        }
    }
    MachineParams params;
    params.InputMask[4] = 0x10;
    // The new port replaces the old mask 0x10 and is not added to it.
    AssignInputPort(params, 4, 31);
    EXPECT_EQ(params.InputMask[4], 0x40000000);
    AssignInputPort(params, 4, 0);
    EXPECT_EQ(params.InputMask[4], 0) << "a text that is no number clears the assignment";
}

TEST(OutputMeaningDialog, ListsAreSortedAndSelectionsRebuildTheMasks)
{
    const std::vector<std::string> entries = OutputMeaningEntries();
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.front(), "01钻床开");
    EXPECT_EQ(entries[15], "16无");
    EXPECT_EQ(OutputMeaningLabel(16), "输出16");

    MachineParams params;
    params.OutputMask.fill(0);
    params.OutputMask[0] = 0x1;      // output 1: drill motor
    params.OutputMask[1] = 0x6;      // outputs 2 and 3: clamp
    params.OutputMask[15] = 0x8;     // "16无" is read from no mask
    params.OutputMask[19] = 0x100;   // a spare entry is cleared at OK
    OutputMeanings meanings = LoadOutputMeanings(params);
    // The index is the output less one and the value is the entry: 0x6 is bits 1 and 2, so outputs
    // 2 and 3 both load entry 1.
    EXPECT_EQ(meanings[0], 0);
    EXPECT_EQ(meanings[1], 1);
    EXPECT_EQ(meanings[2], 1);
    EXPECT_FALSE(meanings[3]);
    EXPECT_FALSE(meanings[8]);

    meanings[2].reset();   // left without a selection: in no entry
    meanings[4] = 15;      // "16无" selects entry 15
    meanings[15] = 14;
    // Output 5 picked entry 15 (0x10) and output 16 picked entry 14 (0x8000). The old 0x8 in entry
    // 15 disappears because output 4 has no selection.
    StoreOutputMeanings(meanings, params);
    EXPECT_EQ(params.OutputMask[0], 0x1);
    EXPECT_EQ(params.OutputMask[1], 0x2);
    EXPECT_EQ(params.OutputMask[15], 0x10);
    EXPECT_EQ(params.OutputMask[14], 0x8000);
    EXPECT_EQ(params.OutputMask[19], 0);
    std::int32_t all = 0;
    for (const std::int32_t mask : params.OutputMask)
        all |= mask;
    EXPECT_EQ(all & 0x4, 0) << "output 3 is in no entry";
}

} // namespace
} // namespace vantor
