// The basic, axis and advanced settings dialogs and the part information dialog without a
// window: field texts, conversions, enabling rules and what OK writes.
#include "app/advanced_settings_dialog.h"
#include "tests/app/app_machine.h"
#include "app/axis_params_dialog.h"
#include "app/basic_params_dialog.h"
#include "app/parameter_dialogs.h"
#include "app/parameter_publisher.h"
#include "app/part_info_dialog.h"
#include "config/counter_values.h"
#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "machine/offline_card.h"
#include "platform/c_numbers.h"
#include "platform/posix/file_io.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Exercises the settings dialogs through DialogForm, which holds texts and check marks by control
// number in place of a window. A Load function fills the form from the parameters, the test edits
// it as an operator would, and a Store or Confirm function converts it back. Store writes into the
// parameters it is given. Confirming the basic, axis or advanced settings goes through a
// ParameterPublisher, which can hold an edit back while the machine is busy, and those tests also
// look at the data file.
TEST(DialogTexts, HexReadingStopsAtTheFirstOtherCharacterAndWrapsAt32Bits)
{
    struct Case {
        const char* name;
        const char* text;
        std::int32_t expected;
    };
    // Nine digits need 36 bits, so the leading 1 is lost and 0x23456789 remains. FFFFFFFF fills
    // all 32 bits and reads as -1 because the result is signed.
    const Case cases[] = {
        {"trailing letter ignored", "1A2G", 0x1A2},
        {"empty", "", 0},
        {"all ones", "FFFFFFFF", -1},
        {"nine digits wrap", "123456789", 0x23456789},
        {"lower case is no digit", "ff", 0},
        {"leading blank ends at once", " 12", 0},
        {"level mask", "FFFFFF", 16777215},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadHex(c.text), c.expected) << c.name;
    EXPECT_EQ(HexText(-1), "FFFFFFFF");
    // ReadHex takes no lower case letters as digits, so they have to be made capitals before the
    // text is read; digits and signs pass unchanged.
    EXPECT_EQ(Capitals("1a2g-z"), "1A2G-Z");
}

TEST(BasicParamsDialog, SpeedsShowInMillimetresAndStoreInXPulses)
{
    MachineParams params;  // 2000 pulses per revolution, 20 mm lead: 100 pulses per mm
    params.MachiningSpeed = 30000;
    params.StartSpeed = 1500;
    params.PreviewSpeed = 200;
    params.DrillTimeMs = 750;
    params.SlowSmallSteps = 1;
    DialogForm form = LoadBasicParamsForm(params);
    // Shown values are pulses divided by 100 per mm: 30000 becomes 300 and 1500 becomes 15.
    EXPECT_EQ(form.Text(1004), "300");
    EXPECT_EQ(form.Text(1007), "15");
    EXPECT_EQ(form.Text(1014), "200") << "the preview speed is shown as stored";
    EXPECT_EQ(form.Text(1020), "750");
    EXPECT_TRUE(form.Checked(996));

    form.Texts[1004] = "250";
    // The number is read up to the unit and scaled: 1200.5 * 100 = 120050.
    form.Texts[1005] = "1200.5mm";
    form.Texts[1014] = "37.5";
    // Text without a number is read as 0, which ends up in MoveDelayMs.
    form.Texts[999] = "abc";
    // This is 2^32 + 1, so the low 32 bits leave 1.
    form.Texts[1020] = "4294967297";  // atol cut to 32 bits
    form.Texts[kMinDrillTimeControl] = "12";
    form.Checks[996] = false;
    StoreBasicParamsForm(form, params);
    EXPECT_DOUBLE_EQ(params.MachiningSpeed, 25000);
    EXPECT_DOUBLE_EQ(params.MachiningAccel, 120050);
    EXPECT_DOUBLE_EQ(params.PreviewSpeed, 37.5) << "stored as typed, not scaled";
    EXPECT_EQ(params.MoveDelayMs, 0);
    EXPECT_EQ(params.DrillTimeMs, 1);
    EXPECT_EQ(params.MinDrillTimeMs, 12);
    EXPECT_EQ(params.SlowSmallSteps, 0);
}

TEST(BasicParamsDialog, EveryEditHasItsLabelAndUnit)
{
    const auto fields = BasicParamsFields();
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[0].Control, 1007);
    EXPECT_EQ(fields[0].Label, "起始速度");
    // Unit texts are compared to the letter, including the blank after the colon that this one has
    // and the two checked below lack.
    EXPECT_EQ(fields[0].Unit, "单位: 毫米/秒");
    EXPECT_EQ(fields[2].Unit, "单位:毫米/秒/秒");
    EXPECT_EQ(fields[8].Label, "预览速度");
    EXPECT_EQ(fields[8].Unit, "单位:毫米/秒");
}

TEST(BasicParamsDialog, OkWritesTheFilePublishesAndLeavesModeZero)
{
    AppMachine m;
    ParameterPublisher publisher(m.machine, m.app);
    // Any mode but 0 would do; it lets the reset by OK be seen.
    m.machine.State.Mode = 7;
    DialogForm form = LoadBasicParamsForm(m.machine.Params);
    form.Texts[1004] = "123";
    ConfirmBasicParams(m.machine, publisher, form);
    // The scale is taken from the machine itself, because the workshop parameters need not match
    // the default 100 pulses per mm.
    EXPECT_DOUBLE_EQ(m.machine.Params.MachiningSpeed, 123 * PulsesPerMm(m.machine.Params, kAxisX));
    EXPECT_EQ(m.machine.State.Mode.load(), 0);
    // The file is scanned into a fresh object, so a value that was not written shows up as a
    // difference wherever it is not the default.
    MachineParams onDisk;
    const auto text = ReadWholeFile(SysDataPath(m.root.Root()));
    ASSERT_TRUE(text);
    ScanSysData(*text, onDisk);
    EXPECT_EQ(onDisk, m.machine.Params);
}

TEST(BasicParamsDialog, EditsWaitForAQuietMomentBeforeTheWorkersSeeThem)
{
    AppMachine m;
    ParameterPublisher publisher(m.machine, m.app);
    // A homing run counts as busy, so OK must leave the machine's parameters alone and keep the
    // edit in the publisher.
    m.machine.State.HomingRunning = true;
    DialogForm form = LoadBasicParamsForm(m.machine.Params);
    form.Texts[1006] = "7.5";
    ConfirmBasicParams(m.machine, publisher, form);
    EXPECT_NE(m.machine.Params.JogDistance, 7.5) << "not while homing runs";
    EXPECT_TRUE(publisher.Waiting());
    EXPECT_EQ(LoadBasicParamsForm(publisher.Params()).Text(1006), "7.5") << "the next dialog opens on the edit";
    // A Retry during homing returns false and loses nothing: the same edit is applied by the Retry
    // after the flag is cleared.
    EXPECT_FALSE(publisher.Retry());
    m.machine.State.HomingRunning = false;
    EXPECT_TRUE(publisher.Retry());
    EXPECT_DOUBLE_EQ(m.machine.Params.JogDistance, 7.5);
    EXPECT_FALSE(publisher.Waiting());
}

TEST(AxisParamsDialog, AChangedLeadKeepsTheSpeedsTypedInMillimetres)
{
    MachineParams params;
    DialogForm form = LoadAxisParamsForm(params, kAxisY);
    EXPECT_EQ(form.Text(1014), "200") << "20000 pulses/s at 100 pulses/mm";
    // Halving the lead doubles the scale to 2000 / 10 = 200 pulses per mm, so the 200 mm/s still
    // in the form is stored as 40000. The speeds must therefore be scaled with the lead from the
    // form and not with the old one.
    form.Texts[1016] = "10";
    StoreAxisParamsForm(form, kAxisY, params);
    EXPECT_DOUBLE_EQ(params.YManualSpeed, 40000);
    EXPECT_DOUBLE_EQ(params.YScrewLead, 10);
    EXPECT_DOUBLE_EQ(params.XManualSpeed, 20000) << "the other axis is untouched";
}

TEST(AxisParamsDialog, SoftLimitsInMillimetresAreStoredInPulsesButSlowDownsStayMillimetres)
{
    MachineParams params;
    params.XSoftLimitPos = 120000;
    params.XDecelPos = 950;
    DialogForm form = LoadAxisParamsForm(params, kAxisX);
    // The soft limit is scaled, 120000 / 100 = 1200, while the slow-down distance passes through
    // as it is. Storing follows the same split: -5 becomes -500, but 40 stays 40.
    EXPECT_EQ(form.Text(kSoftLimitPosControl), "1200");
    EXPECT_EQ(form.Text(kDecelPosControl), "950");
    form.Texts[kSoftLimitNegControl] = "-5";
    form.Texts[kDecelNegControl] = "40";
    // The two boxes together choose the pulse mode: this one checked and the other cleared is
    // stored as 3.
    form.Checks[kCwCcwControl] = true;
    form.Checks[kDirPulseControl] = false;
    form.Checks[kDriveAlarmOffControl] = true;
    StoreAxisParamsForm(form, kAxisX, params);
    EXPECT_DOUBLE_EQ(params.XSoftLimitNeg, -500);
    EXPECT_DOUBLE_EQ(params.XDecelNeg, 40);
    EXPECT_EQ(params.XPulseMode, 3);
    EXPECT_EQ(params.DriveAlarmOff, 1);
    EXPECT_EQ(params.YPulseMode, 1);
}

TEST(AxisParamsDialog, OpeningEnablingDiffersBetweenXAndYUntilHomingIsClicked)
{
    struct Case {
        const char* name;
        int home;
        int soft;
        AxisEnabling x;
        AxisEnabling y;
    };
    // The axes differ in the first row only: with soft limits on and homing off, X opens with the
    // third flag off and Y with it on.
    const Case cases[] = {
        {"soft limits on, homing off", 0, 1, {false, false, false}, {false, false, true}},
        {"both on", 1, 1, {true, true, true}, {true, true, true}},
        {"homing on, soft limits off", 1, 0, {true, true, false}, {true, true, false}},
        {"both off", 0, 0, {false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        MachineParams params;
        params.XHomeEnabled = params.YHomeEnabled = c.home;
        params.XSoftLimitOn = params.YSoftLimitOn = c.soft;
        EXPECT_EQ(OpeningEnabling(params, kAxisX), c.x) << c.name;
        EXPECT_EQ(OpeningEnabling(params, kAxisY), c.y) << c.name;
        const DialogForm x = LoadAxisParamsForm(params, kAxisX);
        const DialogForm y = LoadAxisParamsForm(params, kAxisY);
        EXPECT_EQ(EnablingAfterHomeClick(x), EnablingAfterHomeClick(y)) << c.name << ": alike after the click";
    }
}

TEST(AxisParamsDialog, ClicksReEvaluateFromTheCheckBoxes)
{
    DialogForm form;
    form.Checks[kHomeEnabledControl] = true;
    form.Checks[kSoftLimitOnControl] = true;
    // After a homing click the third flag needs both boxes checked. With homing cleared all three
    // go off, although the soft-limit box is still checked.
    EXPECT_EQ(EnablingAfterHomeClick(form), (AxisEnabling{true, true, true}));
    form.Checks[kHomeEnabledControl] = false;
    EXPECT_EQ(EnablingAfterHomeClick(form), (AxisEnabling{false, false, false}));
    // The soft-limit click looks at 985 alone and leaves the rest.
    const AxisEnabling after = EnablingAfterSoftLimitClick(form, {false, false, false});
    EXPECT_EQ(after, (AxisEnabling{false, false, true}));
    form.Checks[kSoftLimitOnControl] = false;
    EXPECT_EQ(EnablingAfterSoftLimitClick(form, {true, true, true}), (AxisEnabling{true, true, false}));
    // The two boxes behave as a pair: clicking one checks it and clears the other.
    ClickControlMode(form, kCwCcwControl);
    EXPECT_TRUE(form.Checked(kCwCcwControl));
    EXPECT_FALSE(form.Checked(kDirPulseControl));
    ClickControlMode(form, kDirPulseControl);
    EXPECT_TRUE(form.Checked(kDirPulseControl));
    EXPECT_FALSE(form.Checked(kCwCcwControl));
}

// Logs the card set-up calls with their arguments.
class SetUpCard : public OfflineCard {
public:
    void SetOutmode(int axis, int mode) override { calls.push_back(Format("SetOutmode(%d,%d)", axis, mode)); }
    void SetAxisMode(int axis, int high, int off) override
    {
        calls.push_back(Format("SetAxisMode(%d,%d,%d)", axis, high, off));
    }
    // Calls in the order they were made; the whole list is compared, so order and arguments both
    // count.
    std::vector<std::string> calls;
};

TEST(AxisParamsDialog, OkConfiguresTheCardInTheAxissOrder)
{
    MachineParams params;
    params.XLimitActiveHigh = 1;
    params.YPulseMode = 3;
    // This setting is shared by both axes and is the last argument of both SetAxisMode calls,
    // whereas the limit level and the pulse mode belong to one axis.
    params.DriveAlarmOff = 1;
    SetUpCard card;
    ConfigureAxisCard(card, params, kAxisX);
    ConfigureAxisCard(card, params, kAxisY);
    // X sets the axis mode before the pulse output and Y does it the other way round.
    EXPECT_EQ(card.calls, (std::vector<std::string>{"SetAxisMode(1,1,1)", "SetOutmode(1,1)", "SetOutmode(2,3)",
                                                    "SetAxisMode(2,0,1)"}));
}

TEST(AxisParamsDialog, APulseCountOrLeadThatCannotScaleKeepsTheDialogOpen)
{
    AppMachine m;
    ParameterPublisher publisher(m.machine, m.app);
    const MachineParams before = m.machine.Params;
    // A lead of zero, one that reads as zero, or a negative one gives no usable number of pulses
    // per mm.
    for (const char* lead : {"0", "abc", "-20"}) {
        DialogForm form = LoadAxisParamsForm(m.machine.Params, kAxisX);
        form.Texts[1016] = lead;
        EXPECT_FALSE(ConfirmAxisParams(m.machine, publisher, form, kAxisX)) << lead;
    }
    DialogForm form = LoadAxisParamsForm(m.machine.Params, kAxisX);
    form.Texts[1015] = "0";
    EXPECT_FALSE(ConfirmAxisParams(m.machine, publisher, form, kAxisX));
    EXPECT_EQ(m.machine.Params, before);
    EXPECT_FALSE(ReadWholeFile(SysDataPath(m.root.Root()))) << "nothing written";
    // Three bad leads and one zero pulse count make four refusals with one message each.
    ASSERT_EQ(m.Texts().size(), 4u);
    EXPECT_EQ(m.Texts().back(), kUnusableScale);

    // The refused form is corrected and confirmed again, as an operator would do in the dialog
    // that stayed open.
    form.Texts[1015] = "4000";
    EXPECT_TRUE(ConfirmAxisParams(m.machine, publisher, form, kAxisX));
    EXPECT_EQ(m.machine.Params.XPulsesPerRev, 4000);
    EXPECT_TRUE(ReadWholeFile(SysDataPath(m.root.Root())));
}

TEST(AdvancedSettingsDialog, MasksInHexChecksAndRealsRoundTripThroughTheFile)
{
    AppMachine m;
    ParameterPublisher publisher(m.machine, m.app);
    // The file is made to differ from the settings in memory, which shows which of the two the
    // dialog opens on.
    AdvancedSettings onDisk = m.machine.Advanced;
    onDisk.DrawRefreshHz = 25;
    onDisk.ShowRangeOnAutoPos = 1.7;
    ASSERT_TRUE(WriteFileAtomically(HighDataPath(m.root.Root()), FormatHighData(onDisk)));

    const AdvancedSettings opened = AdvancedSettingsForDialog(publisher);
    DialogForm form = LoadAdvancedSettingsForm(opened);
    EXPECT_EQ(form.Text(1150), "25") << "the dialog shows what the file holds";
    EXPECT_EQ(form.Text(1148), "FFFFFF");
    EXPECT_TRUE(form.Checked(1038)) << "1.7 truncates to 1";

    form.Texts[1148] = "FFFFFFFF";
    form.Texts[1149] = "1A2G";
    form.Texts[1018] = "350.5";
    // The setting is a real number behind a check box, so clearing the box replaces 1.7 with 0.0.
    form.Checks[1038] = false;
    form.Checks[995] = true;
    ConfirmAdvancedSettings(publisher, opened, form);
    EXPECT_EQ(m.machine.Advanced.InputLevelMask, -1);
    EXPECT_EQ(m.machine.Advanced.OutputLevelMask, 0x1A2);
    EXPECT_DOUBLE_EQ(m.machine.Advanced.RangeX, 350.5);
    EXPECT_DOUBLE_EQ(m.machine.Advanced.ShowRangeOnAutoPos, 0.0);
    EXPECT_EQ(m.machine.Advanced.SkipClampReleaseCheck, 1);
    const auto text = ReadWholeFile(HighDataPath(m.root.Root()));
    ASSERT_TRUE(text);
    // The mask is typed in hex but expected in the file as a signed decimal, so all ones appear as
    // -1.
    EXPECT_NE(text->find("-1"), std::string::npos) << *text;
    AdvancedSettings reread;
    ScanHighData(*text, reread);
    EXPECT_EQ(reread, m.machine.Advanced);
}

TEST(AdvancedSettingsDialog, OnlyTheMaskAndRateEditsTypeCapitals)
{
    for (const DialogField& field : AdvancedSettingsFields())
        EXPECT_EQ(TypesCapitals(field.Control), field.Control >= 1148 && field.Control <= 1150) << field.Label;
    EXPECT_EQ(AdvancedSettingsFields().size(), 9u);
    EXPECT_EQ(AdvancedSettingsChecks().size(), 5u);
}

TEST(PartInfoDialog, OkStoresTheCountersAndClearsTheTimeOnlyWhenAsked)
{
    AppMachine m;
    m.counters.CreateKey();
    MachineState& s = m.machine.State;
    s.PartsTarget = 40;
    s.PartsDone = 3;
    s.TotalTimeMs = 99000;
    DialogForm form = LoadPartInfoForm(m.machine);
    EXPECT_EQ(form.Text(1015), "40");
    EXPECT_EQ(form.Text(1016), "3");
    EXPECT_FALSE(form.Checked(kClearTimeControl));

    // The count is read up to the blank, giving 12.
    form.Texts[1015] = "12 parts";
    form.Checks[kPartLimitControl] = true;
    ConfirmPartInfo(m.machine, form);
    EXPECT_EQ(s.PartsTarget.load(), 12u);
    EXPECT_TRUE(s.PartLimitOn.load());
    EXPECT_EQ(s.TotalTimeMs.load(), 99000u);

    // The same form is confirmed a second time, so the only difference is the ticked box.
    form.Checks[kClearTimeControl] = true;
    ConfirmPartInfo(m.machine, form);
    EXPECT_EQ(s.TotalTimeMs.load(), 0u);
    // The values are read back from the store and not from the state, which shows that OK saved
    // them as well.
    CounterValues stored;
    ASSERT_TRUE(ReadCounterValues(m.counters, stored));
    EXPECT_EQ(stored.PartsTarget, 12u);
    EXPECT_EQ(stored.PartLimitOn, 1u);
    EXPECT_EQ(stored.TotalTimeMs, 0u);
}

} // namespace
} // namespace vantor
