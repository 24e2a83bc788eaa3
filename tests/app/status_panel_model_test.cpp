// The status panel's texts, caches and pacing, without widgets.
#include "app/status_panel_model.h"

#include "config/machine_params.h"
#include "machine/io_functions.h"
#include "machine/machine_io.h"
#include "sim/standard_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

// Records what the panel was told, in order.
struct RecordingPanel : StatusPanelView {
    void SetText(PanelControl control, const std::string& text) override { texts.emplace_back(control, text); }
    void SetDrillingLamp(bool on) override { lamps.push_back(on); }
    void SetClampCaption(const std::string& caption) override { clamps.push_back(caption); }
    void LayOut() override { ++layouts; }
    // Hands back lineCount as the number of rows, so a test sets the length of the list before the
    // tick that loads a program.
    int RebuildLineList() override
    {
        ++rebuilds;
        return lineCount;
    }
    void SelectLine(int row) override { selected.push_back(row); }
    void ResetCurrentLine() override { ++resets; }

    // An empty result means the control was never written, while a single empty string means it
    // was blanked. The limit tests rely on that difference.
    std::vector<std::string> TextsOf(PanelControl control) const
    {
        std::vector<std::string> shown;
        for (const auto& [c, text] : texts)
            if (c == control)
                shown.push_back(text);
        return shown;
    }
    // Forgets what was recorded but keeps lineCount, which is an input to the model. The model's
    // own caches are untouched, so the next tick still compares with what was shown before.
    void Clear()
    {
        texts.clear();
        lamps.clear();
        clamps.clear();
        layouts = rebuilds = resets = 0;
        selected.clear();
    }

    int lineCount = 0;
    std::vector<std::pair<PanelControl, std::string>> texts;
    std::vector<bool> lamps;
    std::vector<std::string> clamps;
    int layouts = 0;
    int rebuilds = 0;
    std::vector<int> selected;
    int resets = 0;
};

MachineParams Params() { return MakeStandardMachine().params; }

TEST(StatusPanelTexts, EachValueIsFormattedAsThePanelShowsIt)
{
    const MachineParams p = Params();  // 2000 pulses per 20 mm turn: 100 pulses per mm
    // Worked values: 12345 pulses at 100 per mm give 123.450. The total time of 3 h 7 min 59 s
    // drops its seconds. 0xFFFFFFFF ms is 71582 whole minutes, or 1193 h 2 min, which a signed
    // 32-bit count could not hold. 3723456 ms splits into 01 : 02 : 03 and 456.
    const struct {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"millimetres", MillimetreText(12345, 2000, 20.0), "123.450"},
        {"negative millimetres", MillimetreText(-5, 2000, 20.0), "-0.050"},
        {"holes", HolesText(7, 21), "7/21"},
        {"parts with a target", PartsText(3, 10, true), "3/10"},
        {"parts limit on without a target", PartsText(3, 0, true), "3"},
        {"parts limit off", PartsText(3, 10, false), "3"},
        {"total time", TotalTimeText(3 * 3600000u + 7 * 60000u + 59000u), "3:07"},
        {"total time past 2^31 ms", TotalTimeText(0xFFFFFFFFu), "1193:02"},
        {"elapsed", ElapsedText(3723456), "01 : 02 : 03 :"},
        {"elapsed milliseconds", ElapsedMillisecondsText(3723456), "456"},
        {"override at the top", SpeedOverrideText(16), "F 160%"},
        {"override at the bottom", SpeedOverrideText(1), "F 10%"},
        {"continuous move speed", MoveModeText(p, 1, 10), "移动:200.000"},
        {"step length", MoveModeText(p, 2, 16), "点动:1.600"},
        {"main panel", MoveModeText(p, 0, 10), ""},
        {"clamped", ClampCaption(true), "紧"},
        {"released", ClampCaption(false), "松"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(StatusPanelTexts, LimitMessageComesFromTheStatusWordOrTheLimitInputs)
{
    MachineParams p = Params();
    // Wires the Y minus limit to input bit 16, so the case with bit 17 set must give no message.
    p.InputMask[static_cast<std::size_t>(InputFunction::LimitYMinus)] = 1 << 16;
    // In the status word 0x02 stands for the positive limit and 0x04 for the negative one. With
    // 0x06 both are set and the positive message wins, while 0x01 is no limit at all. The Y
    // negative case has a clear status word, so its message comes from the input alone.
    const struct {
        const char* name;
        bool axisX;
        std::int32_t status;
        std::uint32_t inputs;
        const char* expected;
    } cases[] = {
        {"X positive bit", true, 0x02, 0, "X轴碰到正限位"},
        {"X negative bit", true, 0x04, 0, "X轴碰到负限位"},
        {"both bits: positive first", true, 0x06, 0, "X轴碰到正限位"},
        {"X clear", true, 0x01, 0, ""},
        {"Y negative input", false, 0, 1u << 16, "Y轴碰到负限位"},
        {"Y positive bit", false, 0x02, 0, "Y轴碰到正限位"},
        {"unwired input bit", false, 0, 1u << 17, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitText(p, c.axisX, c.status, c.inputs), c.expected) << c.name;
}

TEST(StatusPanelModel, WritesAControlOnlyWhenItsTextChanged)
{
    const MachineParams p = Params();
    StatusPanelModel model;
    RecordingPanel panel;
    StatusSnapshot snap;
    snap.MachinePosX = 1000;
    snap.TotalHoles = 5;
    // The first tick writes even the resting state, lamp off and clamp released, because nothing
    // has been shown yet.
    model.Tick(snap, p, {}, panel);
    EXPECT_EQ(panel.TextsOf(PanelControl::MachineX), std::vector<std::string>{"10.000"});
    EXPECT_EQ(panel.TextsOf(PanelControl::Holes), std::vector<std::string>{"0/5"});
    EXPECT_EQ(panel.lamps, std::vector<bool>{false});
    EXPECT_EQ(panel.clamps, std::vector<std::string>{"松"});

    panel.Clear();
    model.Tick(snap, p, {}, panel);
    EXPECT_TRUE(panel.texts.empty()) << "nothing changed, nothing written";
    EXPECT_TRUE(panel.lamps.empty());

    snap.HolesDrilled = 1;
    // The bits are taken from the parameters rather than written as numbers, so the test follows
    // the output wiring of the standard machine.
    snap.OutputImage = OutputFunctionMask(p, OutputFunction::Drilling) | OutputFunctionMask(p, OutputFunction::ClampClose);
    model.Tick(snap, p, {}, panel);
    // One text in total: the lamp and the clamp caption have calls of their own, and the unchanged
    // positions and times must stay silent.
    ASSERT_EQ(panel.texts.size(), 1u);
    EXPECT_EQ(panel.texts[0], std::pair(PanelControl::Holes, std::string("1/5")));
    EXPECT_EQ(panel.lamps, std::vector<bool>{true});
    EXPECT_EQ(panel.clamps, std::vector<std::string>{"紧"});
}

TEST(StatusPanelModel, CoordinatesAreProgramAndMachinePositionsInMillimetres)
{
    const MachineParams p = Params();
    StatusPanelModel model;
    RecordingPanel panel;
    StatusSnapshot snap;
    // Work X is machine position less origin plus shift: 5000 - 1000 + 250 = 4250 pulses, or
    // 42.500 mm. Y has neither origin nor shift, so -300 pulses show as -3.000.
    snap.MachinePosX = 5000;
    snap.WorkOriginX = 1000;
    snap.RepositionShiftX = 250;
    snap.MachinePosY = -300;
    model.Tick(snap, p, {}, panel);
    EXPECT_EQ(panel.TextsOf(PanelControl::WorkX), std::vector<std::string>{"42.500"});
    EXPECT_EQ(panel.TextsOf(PanelControl::MachineX), std::vector<std::string>{"50.000"});
    EXPECT_EQ(panel.TextsOf(PanelControl::WorkY), std::vector<std::string>{"-3.000"});

    // Only a change of the program position refreshes the four: a machine move that the origin
    // follows shows nothing new.
    panel.Clear();
    // 6000 - 2000 + 250 is again 4250, so machine X is not rewritten although it now stands at
    // 60.000 mm.
    snap.MachinePosX = 6000;
    snap.WorkOriginX = 2000;
    model.Tick(snap, p, {}, panel);
    EXPECT_TRUE(panel.TextsOf(PanelControl::MachineX).empty());
}

TEST(StatusPanelModel, LimitMessagesWaitMoreThanTenTicksBetweenRefreshes)
{
    const MachineParams p = Params();
    StatusPanelModel model;
    RecordingPanel panel;
    StatusSnapshot snap;
    model.Tick(snap, p, {}, panel);
    EXPECT_EQ(panel.TextsOf(PanelControl::LimitX), std::vector<std::string>{""}) << "the first tick shows the state";

    panel.Clear();
    snap.AxisStatusX = 0x02;
    int shownAt = 0;
    // Stops at the first tick that writes the limit text, leaving its number in shownAt. The bound
    // of 20 ends the loop if no write ever comes.
    for (int tick = 1; tick <= 20 && panel.TextsOf(PanelControl::LimitX).empty(); ++tick) {
        model.Tick(snap, p, {}, panel);
        shownAt = tick;
    }
    EXPECT_EQ(shownAt, 11) << "at most every 11th tick, about 55 ms";
    EXPECT_EQ(panel.TextsOf(PanelControl::LimitX), std::vector<std::string>{"X轴碰到正限位"});

    panel.Clear();
    snap.AxisStatusX = 0;
    // Counted from the refresh just seen, the 11th tick is the next one allowed, so exactly one
    // blank text is expected.
    for (int tick = 0; tick < 11; ++tick)
        model.Tick(snap, p, {}, panel);
    EXPECT_EQ(panel.TextsOf(PanelControl::LimitX), std::vector<std::string>{""}) << "the message disappears";
}

TEST(StatusPanelModel, TimesShowSecondsOnlyWhenTheyChange)
{
    const MachineParams p = Params();
    StatusPanelModel model;
    RecordingPanel panel;
    StatusSnapshot snap;
    snap.ElapsedMs = 1500;
    model.Tick(snap, p, {}, panel);
    panel.Clear();
    // 1500 and 1750 ms lie in the same second, so only the milliseconds are written. 2001 ms
    // starts second 2 and brings the clock text back.
    snap.ElapsedMs = 1750;
    model.Tick(snap, p, {}, panel);
    EXPECT_TRUE(panel.TextsOf(PanelControl::Elapsed).empty());
    EXPECT_EQ(panel.TextsOf(PanelControl::ElapsedMs), std::vector<std::string>{"750"});
    snap.ElapsedMs = 2001;
    model.Tick(snap, p, {}, panel);
    EXPECT_EQ(panel.TextsOf(PanelControl::Elapsed), std::vector<std::string>{"00 : 00 : 02 :"});
}

TEST(StatusPanelModel, WithTheDrawingOffOnlyTheDrawingDependentPartsStop)
{
    const MachineParams p = Params();
    StatusPanelModel model;
    RecordingPanel panel;
    panel.lineCount = 4;
    StatusSnapshot snap;
    snap.MachinePosX = 100;
    snap.ElapsedMs = 10;
    // Mode 1 has a move text and a program is flagged as loaded, so with the drawing on this tick
    // would have both to show. Their absence below is therefore due to ShowDrawing alone.
    snap.ManualPanelMode = 1;
    PanelFrame off;
    off.ShowDrawing = false;
    off.ProgramLoaded = true;
    model.Tick(snap, p, off, panel);
    EXPECT_FALSE(panel.TextsOf(PanelControl::MachineX).empty());
    EXPECT_FALSE(panel.TextsOf(PanelControl::ElapsedMs).empty());
    EXPECT_TRUE(panel.TextsOf(PanelControl::MoveMode).empty());
    EXPECT_TRUE(panel.lamps.empty());
    EXPECT_TRUE(panel.clamps.empty());
    EXPECT_EQ(panel.rebuilds, 0);
    EXPECT_EQ(panel.layouts, 0);
}

TEST(StatusPanelModel, LineListIsRebuiltOnALoadAndFollowsTheCurrentLine)
{
    const MachineParams p = Params();
    StatusPanelModel model;
    RecordingPanel panel;
    panel.lineCount = 4;
    StatusSnapshot snap;
    PanelFrame loaded;
    loaded.ProgramLoaded = true;
    // The load flag is passed on this tick only. The later ticks use a default frame and work on
    // the list already built.
    model.Tick(snap, p, loaded, panel);
    EXPECT_EQ(panel.rebuilds, 1);
    EXPECT_EQ(panel.layouts, 1);
    EXPECT_TRUE(panel.selected.empty()) << "row 0 was selected by the rebuild";

    snap.CurrentLine = 2;
    model.Tick(snap, p, {}, panel);
    model.Tick(snap, p, {}, panel);
    EXPECT_EQ(panel.selected, std::vector<int>{2}) << "selected once";

    snap.CurrentLine = 4;
    model.Tick(snap, p, {}, panel);
    EXPECT_EQ(panel.selected.back(), 0);
    EXPECT_EQ(panel.resets, 1) << "a current line past the list starts again at row 0";
}

TEST(StatusPanelModel, PanelIsLaidOutAgainWhenItsSizeChanges)
{
    const MachineParams p = Params();
    StatusPanelModel model;
    RecordingPanel panel;
    StatusSnapshot snap;
    PanelFrame frame{true, true, false, 1600, 1000, 700};
    model.Tick(snap, p, frame, panel);
    // An identical frame must not lay the panel out again, so the count is still 1 before the
    // height changes.
    model.Tick(snap, p, frame, panel);
    EXPECT_EQ(panel.layouts, 1);
    frame.PanelHeight = 720;
    model.Tick(snap, p, frame, panel);
    EXPECT_EQ(panel.layouts, 2);
}

} // namespace
} // namespace vantor
