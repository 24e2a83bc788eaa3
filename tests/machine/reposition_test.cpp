// Repositioning the plate: hold down, open the clamps, move them along, close, release.
#include "run_fixture.h"

#include <ostream>

namespace vantor::testing {
namespace {

struct RepositionCase {
    const char* name;
    std::vector<std::string> program;
    bool skipClampCheck;
    bool clampFeedbackDead;
    std::vector<std::string> moves;  // every move call of the run
    bool finished;
};

void PrintTo(const RepositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reposition : public ::testing::TestWithParam<RepositionCase> {};

TEST_P(Reposition, ClampsMoveAlongThePlateAndLaterHolesAreShifted)
{
    const RepositionCase& c = GetParam();
    StandardMachine build = MakeStandardMachine();
    build.advanced.SkipClampReleaseCheck = c.skipClampCheck ? 1 : 0;
    build.advanced.RepositionDelayMs = 500;
    RunFixture f(build);
    f.Load(c.program);
    if (c.clampFeedbackDead) {
        f.Card().StickInput(InputFunction::ClampOpen, false);
        f.Card().StickInput(InputFunction::ClampClosed, false);
    }
    ASSERT_TRUE(f.Start());
    const bool ended = f.rig->PlayUntilStopped(20'000);
    EXPECT_EQ(ended, c.finished);
    EXPECT_EQ(f.recorder.Calls(), c.moves);
    if (!c.finished) {
        EXPECT_EQ(f.rig->executor.State(), RunState::MoveClamps) << "waits for the clamps to open";
        return;
    }
    EXPECT_EQ(f.State().HolesDrilled.load(), 2u);
    EXPECT_TRUE(f.Card().OutputOn(OutputFunction::ClampClose)) << "the clamps hold the plate again";
    EXPECT_FALSE(f.Card().HoldDownClosedNow());
    EXPECT_EQ(f.State().RepositionShiftX.load(), 0) << "the end of the program forgets the shifts";
}

INSTANTIATE_TEST_SUITE_P(
    Executor, Reposition,
    ::testing::Values(
        RepositionCase{"AlongXBacksYOffOneMillimetre",
                       {"G0X200Y100M80", "G5U100", "G0X250Y100M80"}, false, false,
                       {"LineMove(1,20000,2,10000,0,30000,120000)", "TMove(1,30000,120000,10000)",
                        "TMove(2,30000,120000,9900)", "TMove(1,30000,120000,15000)"},
                       true},
        // X does not move with the clamps open, so the plate keeps its X place in the clamps.
        RepositionCase{"AlongYLeavesXInPlace",
                       {"G0X200Y100M80", "G5V50", "G0X200Y150M80"}, false, false,
                       {"LineMove(1,20000,2,10000,0,30000,120000)", "TMove(1,30000,120000,20000)",
                        "TMove(2,30000,120000,5000)", "TMove(2,30000,120000,10000)"},
                       true},
        RepositionCase{"SkippedClampCheckGoesOnWithoutFeedback",
                       {"G0X200Y100M80", "G5U100", "G0X250Y100M80"}, true, true,
                       {"LineMove(1,20000,2,10000,0,30000,120000)", "TMove(1,30000,120000,10000)",
                        "TMove(2,30000,120000,9900)", "TMove(1,30000,120000,15000)"},
                       true},
        RepositionCase{"ClampCheckWaitsForTheClampsToOpen",
                       {"G0X200Y100M80", "G5U100", "G0X250Y100M80"}, false, true,
                       {"LineMove(1,20000,2,10000,0,30000,120000)"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepositionError, StepWithoutAnAxisEndsTheRun)
{
    RunFixture f;
    f.Load({"G0X200Y100M80", "G5U100", "G0X250Y100M80"});
    f.Steps()[1].Axis = 0;
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"二次定位错误!"});
    EXPECT_EQ(f.State().HolesDrilled.load(), 1u);
    EXPECT_EQ(f.State().PartsDone.load(), 0u);
    EXPECT_EQ(f.recorder.Calls(), std::vector<std::string>{"LineMove(1,20000,2,10000,0,30000,120000)"});
}

} // namespace
} // namespace vantor::testing

namespace vantor::testing {
namespace {

// Each repositioning moves the clamps by its own distance, and the shifts add up: the third
// segment of the plate is drilled where the program puts it.
TEST(SeveralRepositionings, EachSegmentIsDrilledAtItsPlaceOnThePlate)
{
    RunFixture f;
    f.Load({"M10", "G0X200Y100M80", "G5U100", "G0X250Y100M80", "G5U150", "G0X350Y100M80", "G5V-20",
            "G0X350Y80M80", "M11"});
    f.WatchThePlate();
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.watch->Holes(), (std::vector<std::string>{"20000,10000", "25000,10000", "35000,10000", "35000,8000"}));
    EXPECT_EQ(f.watch->Drags(), std::vector<std::string>{});
    EXPECT_EQ(f.watch->Slips(), std::vector<std::string>{});
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
}

// The check before a fresh run walks the same shifts the run will have: a segment is inside the
// soft limits only with every repositioning before it taken into account.
TEST(SeveralRepositionings, FreshRunChecksEveryPointWithTheShiftsAddedUp)
{
    const struct {
        const char* name;
        double xSoftLimitNeg;
        double xSoftLimitPos;
        std::vector<std::string> messages;
        std::uint32_t holes;
    } cases[] = {
        // The third segment at 450 mm lies at 250 mm once both 100 mm repositionings count.
        {"inside only with both shifts", -5000, 30000, {}, 3},
        // The last point, at 200 mm, lies at the work origin once both shifts count.
        {"behind the negative limit with both shifts", 1000, 50000, {"X轴超出软限位范围,不能加工!"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandardMachine build = MakeStandardMachine();
        build.params.XSoftLimitOn = 1;
        build.params.XSoftLimitNeg = c.xSoftLimitNeg;
        build.params.XSoftLimitPos = c.xSoftLimitPos;
        RunFixture f(build);
        f.Load({"M10", "G0X250Y100M80", "G5U100", "G0X300Y100M80", "G5U100", "G0X450Y100M80", "G0X200Y100",
                "M11"});
        ASSERT_TRUE(f.Run());
        EXPECT_EQ(f.MessageTexts(), c.messages);
        EXPECT_EQ(f.State().HolesDrilled.load(), c.holes);
    }
}

} // namespace
} // namespace vantor::testing
