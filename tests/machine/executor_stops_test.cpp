// Runs that end early: limits, drive alarms and the checks made before anything moves.
#include "run_fixture.h"

#include "machine/card.h"

namespace vantor::testing {
namespace {

TEST(ExecutorStops, LimitSwitchStopsBothAxesAtOnce)
{
    RunFixture f;
    // The first hole gives the run something to count before the fault. The third must stay
    // undrilled, which the count of 1 below confirms.
    f.Load({"G0X10Y10M80", "G0X1600Y10M80", "G0X20Y10M80"});  // the second lies past the X limit
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"轴碰到极限"});
    EXPECT_EQ(f.prompter.Messages()[0].icon, MessageIcon::Warning);
    const std::vector<std::string> calls = f.recorder.Calls();
    // This has to hold before the last two calls are taken, because stepping back two places in a
    // shorter list is undefined.
    ASSERT_GE(calls.size(), 2u);
    // The two stops must be the last calls on record, so a move commanded after the limit was hit
    // would push them out of this place and fail the test.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"SuddenStop(1)", "SuddenStop(2)"}));
    EXPECT_EQ(f.State().HolesDrilled.load(), 1u);
    EXPECT_EQ(f.State().Mode.load(), 0);
    EXPECT_TRUE(f.State().MonitorOn.load());
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::Drilling));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::MachiningLamp));
    EXPECT_TRUE(f.Card().OutputOn(OutputFunction::PauseLamp));
    EXPECT_TRUE(f.State().ResumeAvailable.load()) << "once off the limit, the next start goes on";
    EXPECT_EQ(f.State().BreakpointHoles.load(), 1u);
}

TEST(ExecutorStops, DriveAlarmStopsTheAxesAndTheDrillValves)
{
    RunFixture f(MachineWithLamps());
    f.Load({"G0X10Y10M80", "G0X20Y10M80", "G0X200Y10M80"});
    ASSERT_TRUE(f.Start());
    // The third hole is 180 mm away, which leaves time to catch the X axis at speed. The alarm
    // then falls in the middle of a move, after two finished holes.
    ASSERT_TRUE(f.PlayUntil([&] { return f.State().HolesDrilled.load() == 2 && f.Card().Velocity(1) > 1000; }));
    // The alarm is raised on Y while X is the axis that travels, so the test also shows that a
    // fault on one axis stops the other.
    f.Card().SetDriveAlarm(2, true);
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"轴驱动报警"});
    EXPECT_EQ(f.Card().Velocity(1), 0.0);
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::MachiningLamp));
    EXPECT_TRUE(f.Card().OutputOn(OutputFunction::PauseLamp));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::SlowDown));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::FastDown));
    EXPECT_EQ(f.State().HolesDrilled.load(), 2u);
    EXPECT_TRUE(f.State().ResumeAvailable.load()) << "the run goes on where it stopped once the alarm is cleared";
    // The drill is raised to the top switch, then the up valves go off.
    ASSERT_TRUE(f.PlayUntil([&] { return !f.Card().OutputOn(OutputFunction::FastUp); }, 5000));
    EXPECT_GT(f.Card().DrillHeight(), 25.0) << "the bit is back at the top of its stroke";
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::SlowUp));
}

// A fault already there when the run starts stops it once, before anything moves.
TEST(ExecutorStops, AlarmAtTheStartStopsTheRunOnce)
{
    RunFixture f;
    f.Load({"G0X10Y10M80"});
    f.Card().SetDriveAlarm(kAxisY, true);
    ASSERT_TRUE(f.Start());
    // The start itself is accepted. The alarm is found when the run is played, and that must end
    // it within 1000 ms.
    ASSERT_TRUE(f.PlayUntilStopped(1000));
    // Playing on after the stop gives a repeated message or a second pair of stops the time to
    // appear. The exact lists below would then fail.
    f.PlayForMs(100);
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"轴驱动报警"});
    EXPECT_FALSE(f.State().AutoRun.load());
    EXPECT_TRUE(f.State().MonitorOn.load());
    EXPECT_EQ(f.recorder.Calls(), (std::vector<std::string>{"SuddenStop(1)", "SuddenStop(2)"}));
}

// One refused start. The two functions work at different times: setUp changes the machine before
// the fixture is built from it, and setState changes the live state after the program is loaded.
struct RefusalCase {
    const char* name;
    std::vector<std::string> program;
    void (*setUp)(StandardMachine&);
    void (*setState)(MachineState&);
    std::vector<std::string> messages;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StartRefusal, RefusedRunMovesNothing)
{
    const RefusalCase& c = GetParam();
    StandardMachine build = MakeStandardMachine();
    c.setUp(build);
    RunFixture f(build);
    f.Load(c.program);
    c.setState(f.State());
    f.State().HolesDrilled = 7;  // a refused start keeps the count of the run before
    // The result is not checked here. What counts is what is left behind: the messages, the card
    // calls, the old hole count and the lamp.
    f.Run();
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.MessageTexts(), c.messages);
    // A refused run may brake the axes but must not begin with a move. The test for an empty list
    // comes first because front needs at least one element.
    EXPECT_TRUE(f.recorder.Calls().empty() || f.recorder.Calls().front().starts_with("DecelStop"));
    EXPECT_EQ(f.State().HolesDrilled.load(), 7u);
    EXPECT_FALSE(f.State().AutoRun.load());
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::MachiningLamp)) << "a refused run does not light the lamp";
}

// These stand in for a case that changes nothing, so the test can call both pointers without
// checking them for null.
void NoSetUp(StandardMachine&) {}
void NoState(MachineState&) {}

INSTANTIATE_TEST_SUITE_P(
    Executor, StartRefusal,
    ::testing::Values(
        RefusalCase{"StepOutsideTheXSoftLimits", {"G0X10Y10M80", "G0X600Y10M80"},
                    [](StandardMachine& m) {
                        m.params.XSoftLimitOn = 1;
                        // The limit is 50000 pulses, or 500 mm. The first step at X10 is within it
                        // and the second at X600, 60000 pulses, is not, so one bad step refuses
                        // the whole program before the good one is drilled.
                        m.params.XSoftLimitPos = 50000;
                    },
                    NoState, {"X轴超出软限位范围,不能加工!"}},
        RefusalCase{"StepOutsideTheYSoftLimits", {"G0X10Y10M80"},
                    [](StandardMachine& m) {
                        m.params.YSoftLimitOn = 1;
                        // The negative limit is the lowest position allowed: Y10 is 1000 pulses
                        // and lies below 2000.
                        m.params.YSoftLimitNeg = 2000;
                    },
                    NoState, {"Y轴超出软限位范围,不能加工!"}},
        RefusalCase{"SetCoordinatesUnderAutomaticPositioning", {"G0X10Y10M80", "G92X0Y0"},
                    [](StandardMachine& m) { m.params.PositioningMode = 1; }, NoState,
                    {"使用自动定位时,不能用G92设定坐标!"}},
        RefusalCase{"LoadingPointOutsideTheTravelAlsoAfterAStepRefusal", {"G0X600Y10M80"},
                    [](StandardMachine& m) {
                        // Two faults are set up at once: the step at 60000 pulses and the loading
                        // point at 90000 both lie above the limit of 50000. Both messages are
                        // expected, the step first, so the checks go on after the first refusal.
                        m.params.PositioningMode = 1;
                        m.params.LoadPointOn = 1;
                        m.params.LoadPointX = 90000;
                        m.params.XSoftLimitOn = 1;
                        m.params.XSoftLimitPos = 50000;
                    },
                    NoState, {"X轴超出软限位范围,不能加工!", "装卸点设置在平台运动范围之外，不能加工!"}},
        RefusalCase{"PositionLockOn", {"G0X10Y10M80"}, NoSetUp, [](MachineState& s) { s.PositionLocked = true; },
                    {"操作失误，正位于位置锁定状态,不能自动加工！"}},
        RefusalCase{"EmergencyStopHeld", {"G0X10Y10M80"}, NoSetUp,
                    [](MachineState& s) { s.InputImage = 1u << 10; },  // port 11
                    {"暂停或急停开关有效，不能加工！"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExecutorStops, SoftLimitsOfAnAxisNotHomedAreNotChecked)
{
    StandardMachine build = MakeStandardMachine();
    build.params.XSoftLimitOn = 1;
    build.params.XSoftLimitPos = 50000;
    RunFixture f(build);
    f.Load({"G0X10Y10M80", "G0X600Y10M80"});
    // The hole at X600 is past the limit of 500 mm, yet it is drilled. Clearing this flag is what
    // takes the limit out of the check and brings up the homing question instead.
    f.State().HomedX = false;
    ASSERT_TRUE(f.Run()) << "the question about homing is answered Yes";
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"没有回机械零点,是否正常加工?"});
    EXPECT_EQ(f.State().HolesDrilled.load(), 2u);
}

TEST(ExecutorStops, AnsweringNoToTheHomingQuestionStartsNothing)
{
    RunFixture f;
    f.Load({"G0X10Y10M80"});
    // One axis that is not homed is enough to raise the question.
    f.State().HomedY = false;
    // The answer must be in place before the start, since the question is asked during it. No
    // makes Start return false, unlike the refusals that are reported only by a message.
    f.prompter.Script(MessageAnswer::No);
    EXPECT_FALSE(f.Start());
    EXPECT_FALSE(f.State().AutoRun.load());
    EXPECT_EQ(f.prompter.Messages().at(0).caption, "Vantor系统信息");
}

TEST(ExecutorStops, ToolChangePromptForTheDefaultToolDoesNotStop)
{
    RunFixture f;
    f.Load({"T0D5", "G0X10Y10M80"});
    // One run reaches the counted part, so T0 caused no stop. A tool change that stops would need
    // a second start.
    ASSERT_TRUE(f.Run());
    EXPECT_TRUE(f.MessageTexts().empty());
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
}

} // namespace
} // namespace vantor::testing
