// The zero-point and plate setup dialog without a window: positioning rules and refusals, the
// loading point in pulses typed in millimetres, and what OK writes.
#include "app/zero_point_dialog.h"
#include "machine/machine_state.h"
#include "platform/testing/recording_prompter.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using namespace zero_point;

// The default setup has both axes homed, so a test can switch to automatic positioning unless it
// spoils a condition first. The dialog reports into this fixture's state and prompter, so the
// fixture has to outlive every dialog it opens.
struct ZeroFixture {
    ZeroFixture()
    {
        params.XPulsesPerRev = params.YPulsesPerRev = 2000;
        params.XScrewLead = params.YScrewLead = 20;  // 100 pulses per mm
        state.HomedX = true;
        state.HomedY = true;
    }
    // Values set in the fixture have to be in place before this call, because opening fills the
    // form and may already raise a message.
    ZeroPointDialog Open()
    {
        ZeroPointDialog dialog(params, plate, state, prompter);
        dialog.Open();
        return dialog;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : prompter.Messages())
            texts.push_back(m.text);
        return texts;
    }
    MachineParams params;
    PlateDisplay plate{600, 400, true};
    MachineState state;
    RecordingPrompter prompter;
};

// Homing must be both enabled and done. The first row is homed but has homing switched off, and is
// still refused with its own message. A refusal puts the choice back to manual and leaves the
// distance fields disabled.
TEST(ZeroPointDialog, AutomaticPositioningIsRefusedUntilHomingIsOnAndDone)
{
    struct Case {
        const char* name;
        int homeEnabledY;
        bool homedY;
        const char* message;
    };
    const Case cases[] = {
        {"homing disabled", 0, true, "由于选择了回零无效,所有无法进行自动定位操作"},
        {"not homed", 1, false, "请回零后再操作!"},
    };
    for (const Case& c : cases) {
        ZeroFixture f;
        f.params.YHomeEnabled = c.homeEnabledY;
        f.state.HomedY = c.homedY;
        ZeroPointDialog dialog = f.Open();
        dialog.ClickAutomatic();
        EXPECT_EQ(dialog.Positioning(), 0) << c.name;
        EXPECT_TRUE(dialog.Form.Checked(kManual)) << c.name;
        EXPECT_FALSE(dialog.Enabled(kDistX1)) << c.name;
        EXPECT_EQ(f.Texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(f.prompter.Messages()[0].icon, MessageIcon::Information);
    }
}

// Opening applies the same homing check to the stored mode as a click does. OK then returns mode 0
// with the distances unconfirmed, so the stored 1 does not survive in the result.
TEST(ZeroPointDialog, OpeningWithAutomaticStoredButNotHomedRefusesAtOnceAndStaysManual)
{
    ZeroFixture f;
    f.params.PositioningMode = 1;
    f.state.HomedX = false;
    ZeroPointDialog dialog = f.Open();
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"请回零后再操作!"});
    EXPECT_EQ(dialog.Positioning(), 0);
    const auto result = dialog.Ok();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Params.PositioningMode, 0);
    EXPECT_EQ(result->Params.CentreDistConfirmed, 0);
}

// The origin is centre distance minus plate size, in pulses: (800 - 600) * 100 = 20000 on X and
// (500 - 400) * 100 = 10000 on Y. The loading point is added only for MachineKind 1 with
// LoadPointOn set, giving 20000 + 5000 = 25000.
TEST(ZeroPointDialog, OkSetsTheWorkOriginFromCentreDistanceAndPlate)
{
    struct Case {
        const char* name;
        int kind;
        bool loadPointOn;
        std::int32_t expectedX;
    };
    const Case cases[] = {
        {"table type", 0, true, 20000},
        {"gantry, loading point unused", 1, false, 20000},
        {"gantry with the loading point", 1, true, 25000},
    };
    for (const Case& c : cases) {
        ZeroFixture f;
        f.params.MachineKind = c.kind;
        f.params.LoadPointX = 5000;
        f.params.LoadPointOn = c.loadPointOn;
        f.params.CentreDistX1 = 800;
        f.params.CentreDistY1 = 500;
        ZeroPointDialog dialog = f.Open();
        dialog.ClickAutomatic();
        ASSERT_EQ(dialog.Positioning(), 1) << c.name;
        EXPECT_EQ(dialog.Form.Text(kDistX1), "800");
        EXPECT_EQ(dialog.Form.Text(kLoadX), "50") << "5000 pulses shown in mm";
        // Setting the check alone runs no handler, so the click has to follow it. Confirming then
        // locks the distance fields.
        dialog.Form.Checks[kConfirm] = true;
        dialog.ClickConfirm();
        EXPECT_TRUE(dialog.ReadOnly(kDistX1));
        const auto result = dialog.Ok();
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(f.state.WorkOriginX.load(), c.expectedX) << c.name;
        EXPECT_EQ(f.state.WorkOriginY.load(), 10000) << c.name;
        EXPECT_DOUBLE_EQ(result->Params.CentreDistX, 800);
        EXPECT_EQ(result->Params.CentreDistConfirmed, 1);
        EXPECT_EQ(result->Params.PositioningMode, 1);
    }
}

// OK reads the confirm check itself, so no click is needed here. The refusal returns an empty
// result and comes before the origin is written, which is why it is still 0.
TEST(ZeroPointDialog, OkUnderAutomaticNeedsTheDistancesConfirmed)
{
    ZeroFixture f;
    ZeroPointDialog dialog = f.Open();
    dialog.ClickAutomatic();
    dialog.Form.Checks[kConfirm] = false;
    EXPECT_FALSE(dialog.Ok());
    ASSERT_EQ(f.prompter.Messages().size(), 1u);
    EXPECT_EQ(f.prompter.Messages()[0].text, "如果钻孔中心距离正确,请选中确认!");
    EXPECT_EQ(f.prompter.Messages()[0].caption, "错误提示");
    EXPECT_EQ(f.prompter.Messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(f.state.WorkOriginX.load(), 0);
}

// Confirming takes the typed distances over at that moment. With set two marked valid, its values
// also become the effective CentreDistX and CentreDistY, and the origin follows from them: (700 -
// 600) * 100 = 10000.
TEST(ZeroPointDialog, SetTwoAndTypedDistancesAreTakenOnlyWhenConfirmed)
{
    ZeroFixture f;
    ZeroPointDialog dialog = f.Open();
    dialog.ClickAutomatic();
    dialog.Form.Texts[kDistX2] = "700";
    dialog.Form.Texts[kDistY2] = "300";
    dialog.Form.Checks[kSet2Valid] = true;
    dialog.Form.Checks[kConfirm] = true;
    dialog.ClickConfirm();
    dialog.Form.Texts[kDistX2] = "999";  // read-only now; a later edit is not taken
    const auto result = dialog.Ok();
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->Params.CentreDistX2, 700);
    EXPECT_DOUBLE_EQ(result->Params.CentreDistX, 700);
    EXPECT_DOUBLE_EQ(result->Params.CentreDistY, 300);
    EXPECT_EQ(result->Params.CentreDistUseSet2, 1);
    EXPECT_EQ(f.state.WorkOriginX.load(), 10000);
}

// The Show flag is written either way, but with the plate hidden the typed 1234 is dropped and the
// old 600 stays. Positioning is manual here, so OK needs no confirmed distances.
TEST(ZeroPointDialog, PlateSizeIsTakenOnlyWhenShown)
{
    for (const bool show : {true, false}) {
        ZeroFixture f;
        ZeroPointDialog dialog = f.Open();
        EXPECT_EQ(dialog.Form.Text(kPlateX), "600");
        dialog.Form.Texts[kPlateX] = "1234";
        dialog.Form.Checks[kShowPlate] = show;
        const auto result = dialog.Ok();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Plate.Show, show);
        EXPECT_DOUBLE_EQ(result->Plate.SizeX, show ? 1234 : 600);
    }
}

// The machine position is set to a nonzero value so that a loading point still at 0 proves the
// automatic one did nothing under manual positioning.
TEST(ZeroPointDialog, LoadingPointIsTypedInMillimetresAndKeptInPulses)
{
    ZeroFixture f;
    f.params.MachineKind = 1;
    f.state.MachinePosY = 4321;
    ZeroPointDialog dialog = f.Open();
    EXPECT_FALSE(dialog.Enabled(kLoadX)) << "manual positioning";
    dialog.AutoLoadPoint();
    EXPECT_EQ(dialog.LoadPointY(), 0) << "nothing under manual positioning";
    dialog.ClickAutomatic();
    dialog.Form.Texts[kLoadX] = "12.345";
    // Leaving the field converts the text to pulses: 12.345 * 100 = 1234.5, cut to 1234.
    dialog.LeaveLoadPoint(kAxisX);
    EXPECT_EQ(dialog.LoadPointX(), 1234) << "truncated";

    // A new dialog is opened to pick up the changed distance. The automatic loading point takes X
    // from plate size minus centre distance, 150 mm or 15000 pulses, and Y from the current
    // machine position.
    f.params.CentreDistX1 = 450;
    ZeroPointDialog gantry = f.Open();
    gantry.ClickAutomatic();
    gantry.AutoLoadPoint();
    EXPECT_EQ(gantry.LoadPointX(), 15000) << "(600 - 450) mm";
    EXPECT_EQ(gantry.LoadPointY(), 4321);
    EXPECT_EQ(gantry.Form.Text(kLoadY), "43.21");

    f.params.MachineKind = 0;
    ZeroPointDialog table = f.Open();
    table.ClickAutomatic();
    table.AutoLoadPoint();
    EXPECT_EQ(table.LoadPointX(), f.params.LoadPointX) << "a table-type machine has no automatic loading point";
    EXPECT_EQ(table.LoadPointY(), f.params.LoadPointY);
}

// The click changes the dialog's own parameters at once, without waiting for OK, and unlocks the
// check distances. Those are still collected by OK, and a search limit nobody edited comes back
// unchanged.
TEST(ZeroPointDialog, PhotoZeroSwitchActsAtOnceAndGatesTheCheckDistances)
{
    ZeroFixture f;
    f.params.PhotoZeroOn = 0;
    f.params.ZeroSearchMaxX = 12.5;
    ZeroPointDialog dialog = f.Open();
    EXPECT_TRUE(dialog.ReadOnly(kCalibX));
    EXPECT_EQ(dialog.Form.Text(kSearchMaxX), "12.5");
    dialog.Form.Checks[kPhotoZero] = true;
    EXPECT_TRUE(dialog.ClickPhotoZero());
    EXPECT_EQ(dialog.Params().PhotoZeroOn, 1) << "in the record before OK";
    EXPECT_FALSE(dialog.ReadOnly(kCalibX));
    dialog.Form.Texts[kCalibY] = "3.5";
    const auto result = dialog.Ok();
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->Params.CalibDistY, 3.5);
    EXPECT_DOUBLE_EQ(result->Params.ZeroSearchMaxX, 12.5);
}

} // namespace
} // namespace vantor
