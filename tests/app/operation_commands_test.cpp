// The homing, zero, coordinate, go-to, manual and back commands: refusals, questions and effects.
#include "machine/go_zero_runner.h"
#include "machine/machine_io.h"
#include "app/operation_commands.h"
#include "tests/machine/sim_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// Calls the operator commands directly on a simulated machine, then reads the shared state, the
// card's positions and outputs, and the recorded messages. In the table-driven tests each row gets
// a fresh SimMachine, stores a starting state, runs one command and checks both what changed and
// what had to stay. Homing and photo zero are started through a GoZeroRunner, and BackCommand is
// given the same runner to stop them. Where motion matters, m.lockstep supplies simulated time
// before the positions or velocities are read.
constexpr std::uint32_t kPauseLampPort = 0x80;

// Adds a pause lamp on one known output bit to the common test parameters, so a test can see in
// the output image whether a command put the lamp out.
MachineParams CommandParams()
{
    MachineParams params = TestParams();
    params.OutputMask[static_cast<std::size_t>(OutputFunction::PauseLamp)] = kPauseLampPort;
    return params;
}

TEST(HomingCommandRefusal, PauseAnAnswerOfNoOrARunningRequestStartNothing)
{
    struct Row {
        std::string name;
        bool pauseHeld;
        bool alreadyRunning;
        MessageAnswer answer;
        // Questions expected in order; empty where the command must refuse before it asks
        // anything.
        std::vector<std::string> asked;
        bool autoRunAfter;
        std::uint32_t inputImage;
    };
    // A held pause button and a request already running are refused without a question. AutoRun is
    // cleared in the first two rows but kept in the third, where the running request is left
    // alone.
    const Row rows[] = {
        {"PauseHeld", true, false, MessageAnswer::Yes, {}, false, 0x1},
        {"AnsweredNo", false, false, MessageAnswer::No, {"多轴回零,您准备好了吗?"}, false, 0},
        {"AlreadyRunning", false, true, MessageAnswer::Yes, {}, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m(CommandParams());
        MachineState& s = m.machine.State;
        // The button is pressed on the card and not written into the state, so the command has to
        // notice it through the inputs.
        if (row.pauseHeld) {
            m.card.Press(InputFunction::PauseButton);
        }
        s.HomingRunning.store(row.alreadyRunning);
        // AutoRun and ResumeAvailable start true, because a flag that was false from the start
        // could not show whether the command cleared or kept it.
        s.AutoRun.store(true);
        s.ResumeAvailable.store(true);
        // Rows that expect no question still script Yes, so a question asked by mistake would not
        // be stopped by a No and would appear in the asked list.
        m.prompter.Script(row.answer);
        GoZeroRunner runner(m.machine);

        EXPECT_FALSE(HomingCommand(m.machine, runner));
        std::vector<std::string> asked;
        for (const auto& message : m.prompter.Messages()) {
            asked.push_back(message.text);
            EXPECT_EQ(message.caption, "Vantor系统信息");
            EXPECT_EQ(message.buttons, MessageButtons::YesNo);
        }
        EXPECT_EQ(asked, row.asked);
        EXPECT_TRUE(s.MonitorOn.load());
        EXPECT_EQ(s.AutoRun.load(), row.autoRunAfter);
        EXPECT_EQ(s.InputImage.load(), row.inputImage);
        EXPECT_TRUE(s.ResumeAvailable.load()) << "the breakpoint is kept";
        EXPECT_EQ(s.HomingRunning.load(), row.alreadyRunning);
    }
}

TEST(HomingCommandThreaded, YesStartsHomingAndBackStopsIt)
{
    SimMachine m(CommandParams());
    MachineState& s = m.machine.State;
    m.card.StickAxisSwitch(1, Card::kOrigin, false);  // homing would never end by itself
    // The breakpoint, its hole count and the lit pause lamp are set up so that the start of homing
    // can be seen clearing all three.
    s.ResumeAvailable.store(true);
    s.BreakpointHoles.store(42);
    SetOutputBits(m.machine, kPauseLampPort);
    GoZeroRunner runner(m.machine);

    // No answer is scripted, so the test relies on the prompter's default letting homing start.
    ASSERT_TRUE(HomingCommand(m.machine, runner));
    // The flag is read straight after the command with no wait, so it has to be set before
    // HomingCommand returns.
    EXPECT_TRUE(s.HomingRunning.load());
    EXPECT_FALSE(s.ResumeAvailable.load());
    EXPECT_EQ(s.BreakpointHoles.load(), 0u);
    EXPECT_EQ(s.OutputImage.load() & kPauseLampPort, 0u);
    ASSERT_EQ(m.prompter.Messages().size(), 1u);

    // Homing must have stopped by the time BackCommand returns, since the flags are again read
    // without a wait. HomedX stays false because the stuck origin switch kept X from finishing.
    BackCommand(m.machine, runner);
    EXPECT_FALSE(s.HomingRunning.load());
    EXPECT_FALSE(s.HomedX.load());
    EXPECT_TRUE(s.MonitorOn.load());
    EXPECT_EQ(s.KeyRequest.load(), 1);
    EXPECT_EQ(s.Mode.load(), 0);
}

TEST(PhotoZeroCommandRefusal, NeedsTheSensorAndHomingOnBothAxes)
{
    struct Row {
        std::string name;
        bool sensorWired;
        bool yHomeEnabled;
        bool autoRunAfter;
        bool monitorOnAfter;
    };
    // The two refusals leave different traces. Without the sensor nothing is touched, so AutoRun
    // stays on and the monitor off; with Y homing disabled AutoRun is cleared and the monitor
    // comes on.
    const Row rows[] = {
        {"SensorUnassignedDoesNothing", false, true, true, false},
        {"YHomingDisabledOnlyRestoresTheMonitor", true, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MachineParams params = CommandParams();
        if (!row.sensorWired) {
            // A zero mask assigns the function to no port.
            params.InputMask[static_cast<std::size_t>(InputFunction::PreciseZero)] = 0;
        }
        params.YHomeEnabled = row.yHomeEnabled;
        SimMachine m(params);
        MachineState& s = m.machine.State;
        s.AutoRun.store(true);
        // The monitor starts off, so that switching it on can be told from leaving it alone.
        s.MonitorOn.store(false);
        GoZeroRunner runner(m.machine);
        EXPECT_FALSE(PhotoZeroCommand(m.machine, runner));
        EXPECT_EQ(s.AutoRun.load(), row.autoRunAfter);
        EXPECT_EQ(s.MonitorOn.load(), row.monitorOnAfter);
        EXPECT_FALSE(s.PhotoZeroRequest.load());
        EXPECT_FALSE(s.HomingRunning.load());
        EXPECT_TRUE(m.prompter.Messages().empty());
    }
}

TEST(PhotoZeroCommandThreaded, StartsTheSearchWhichBackStops)
{
    SimMachine m(CommandParams());  // no plate: the search would go on for ever
    MachineState& s = m.machine.State;
    GoZeroRunner runner(m.machine);
    ASSERT_TRUE(PhotoZeroCommand(m.machine, runner));
    EXPECT_TRUE(s.HomingRunning.load());
    BackCommand(m.machine, runner);
    EXPECT_FALSE(s.HomingRunning.load());
    EXPECT_FALSE(s.PhotoZeroRequest.load());
    EXPECT_TRUE(s.MonitorOn.load());
    // The clamp output is still on after BackCommand, which shows that stopping the search does
    // not undo the clamping.
    EXPECT_TRUE(m.card.OutputOn(OutputFunction::ClampClose)) << "the search had begun";
}

TEST(ZeroWorkCommand, AYesMakesTheCurrentPointWorkZero)
{
    struct Row {
        std::string name;
        MessageAnswer answer;
        std::int32_t originX;
        std::int32_t originY;
        bool resumeAfter;
    };
    // Yes copies the machine position into the work origin, so the current point becomes work (0,
    // 0), and drops the breakpoint. No leaves the origin and the breakpoint as they were.
    const Row rows[] = {
        {"Yes", MessageAnswer::Yes, 12345, -678, false},
        {"No", MessageAnswer::No, 100, 200, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m(CommandParams());
        MachineState& s = m.machine.State;
        s.MachinePosX.store(12345);
        s.MachinePosY.store(-678);
        s.WorkOriginX.store(100);
        s.WorkOriginY.store(200);
        s.ResumeAvailable.store(true);
        m.prompter.Script(row.answer);
        EXPECT_EQ(ZeroWorkCommand(m.machine), row.answer == MessageAnswer::Yes);
        EXPECT_EQ(s.WorkOriginX.load(), row.originX);
        EXPECT_EQ(s.WorkOriginY.load(), row.originY);
        EXPECT_EQ(s.ResumeAvailable.load(), row.resumeAfter);
        ASSERT_EQ(m.prompter.Messages().size(), 1u);
        EXPECT_EQ(m.prompter.Messages()[0].text, "每轴坐标都清零?");
        EXPECT_EQ(m.prompter.Messages()[0].caption, "Vantor系统信息");
    }
}

TEST(SetCoordinateCommand, TheTypedValueBecomesTheCurrentPointsWorkCoordinate)
{
    struct Row {
        std::string name;
        int axis;
        int mode;
        std::optional<std::string> typed;
        std::string expectedTitle;  // empty: the box never opened
        // The mode seen from inside the input box: 101 for X, 102 for Y, and 0 when the box never
        // opened.
        int modeWhileAsking;
        std::int32_t originX;
        std::int32_t originY;
    };
    // The origin is the machine position less the typed value in pulses: X gives 5000 - 1250 =
    // 3750, and Y gives 4000 - (-200) = 4200.
    const Row rows[] = {
        // The current point is machine (5000, 4000); 12.5 mm is 1250 pulses.
        {"X12_5", kAxisX, 0, "12.5", "请输入当前点的X坐标", 101, 3750, 0},
        {"YMinus2", kAxisY, 0, "-2", "请输入当前点的Y坐标", 102, 0, 4200},
        {"Cancelled", kAxisX, 0, std::nullopt, "请输入当前点的X坐标", 101, 0, 0},
        {"DuringARun", kAxisX, 3, "12.5", "", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m(CommandParams());
        MachineState& s = m.machine.State;
        s.MachinePosX.store(5000);
        s.MachinePosY.store(4000);
        s.Mode.store(row.mode);
        std::string title;
        int modeWhileAsking = 0;
        // This callback takes the place of the input box. It notes the title and the mode while
        // the command waits for it; afterwards the mode must be back at its earlier value, also
        // when the box is cancelled.
        SetCoordinateCommand(m.machine, row.axis, [&](const std::string& t) {
            title = t;
            modeWhileAsking = s.Mode.load();
            return row.typed;
        });
        EXPECT_EQ(title, row.expectedTitle);
        EXPECT_EQ(modeWhileAsking, row.modeWhileAsking);
        EXPECT_EQ(s.WorkOriginX.load(), row.originX);
        EXPECT_EQ(s.WorkOriginY.load(), row.originY);
        EXPECT_EQ(s.Mode.load(), row.mode);
        EXPECT_TRUE(s.MonitorOn.load());
    }
}

TEST(SetCoordinateCommand, TypingTwelvePointFiveMakesTheWorkXOfTheCurrentPoint12_5Mm)
{
    SimMachine m(CommandParams());
    MachineState& s = m.machine.State;
    s.MachinePosX.store(-3333);
    SetCoordinateCommand(m.machine, kAxisX, [](const std::string&) { return std::string("12.5"); });
    // Work coordinate is machine position minus origin. From -3333 the origin has to become -3333
    // - 1250 = -4583.
    EXPECT_EQ(s.MachinePosX.load() - s.WorkOriginX.load(), 1250);
}

TEST(GoToCommands, RefusedDuringARunOtherwiseMoveAtMachiningSpeed)
{
    struct Row {
        std::string name;
        int mode;
        bool interrupted;
        bool homed;
        bool workZero;  // else the loading point
        // Empty means the command is accepted or fails silently; otherwise exactly one error box
        // with this text is expected.
        std::string message;
        // Set for the loading point rows only; the work zero rows never call LoadingPointCommand.
        std::optional<LoadingPointOutcome> loading;
        std::int32_t endX;
        std::int32_t endY;
    };
    // An interrupted run blocks the move to work zero even though the mode is already 0. Work zero
    // can be reached without homing, while the loading point needs homed axes and otherwise asks
    // for the zero point dialog.
    const Row rows[] = {
        {"WorkZeroDuringRun", 3, false, true, true, "正在自动加工,不能执行此操作!", std::nullopt, 20000, 20000},
        {"WorkZeroInterrupted", 0, true, true, true, "正在自动加工,不能执行此操作!", std::nullopt, 20000, 20000},
        {"WorkZero", 0, false, false, true, "", std::nullopt, 25000, 18000},
        {"LoadingPointDuringRun", 3, false, true, false, "正在自动加工,不能进入其他模式!", LoadingPointOutcome::Refused, 20000, 20000},
        {"LoadingPointNotHomedOpensTheDialog", 0, false, false, false, "", LoadingPointOutcome::OpenZeroPointDialog, 20000, 20000},
        {"LoadingPoint", 0, false, true, false, "", LoadingPointOutcome::Moved, 30000, 10000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MachineParams params = CommandParams();
        params.LoadPointOn = 1;
        params.PositioningMode = 1;
        params.LoadPointX = 30000;
        params.LoadPointY = 10000;
        SimMachine m(params);
        MachineState& s = m.machine.State;
        s.Mode.store(row.mode);
        s.Interrupted.store(row.interrupted);
        s.HomedX.store(row.homed);
        s.HomedY.store(row.homed);
        s.MachinePosX.store(20000);
        s.MachinePosY.store(20000);
        s.WorkOriginX.store(25000);
        s.WorkOriginY.store(18000);
        GoZeroRunner runner(m.machine);
        if (row.workZero) {
            EXPECT_EQ(GoZeroCommand(m.machine, runner), row.message.empty());
        } else {
            EXPECT_EQ(LoadingPointCommand(m.machine, runner), row.loading);
        }
        // Refused rows get the same two simulated seconds as accepted ones, so a move started by
        // mistake would show up as a changed position.
        m.lockstep.RunForMs(2000);
        EXPECT_EQ(m.card.GetPos(kAxisX), row.endX);
        EXPECT_EQ(m.card.GetPos(kAxisY), row.endY);
        const auto messages = m.prompter.Messages();
        ASSERT_EQ(messages.size(), row.message.empty() ? 0u : 1u);
        if (!row.message.empty()) {
            EXPECT_EQ(messages[0].text, row.message);
            EXPECT_EQ(messages[0].caption, "系统警告");
            EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        }
    }
}

TEST(ManualOperationCommand, RequestsTheManualPanelUnlessARunIsInProgress)
{
    struct Row {
        std::string name;
        int mode;
        bool accepted;
        int keyRequest;
        int modeAfter;
    };
    // Acceptance posts key request 2 and resets the mode from 101 to 0. A refusal leaves the
    // running mode 3 in place and posts no request.
    const Row rows[] = {
        {"Idle", 101, true, 2, 0},
        {"DuringRun", 3, false, 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimMachine m(CommandParams());
        MachineState& s = m.machine.State;
        s.Mode.store(row.mode);
        EXPECT_EQ(ManualOperationCommand(m.machine), row.accepted);
        EXPECT_EQ(s.KeyRequest.load(), row.keyRequest);
        EXPECT_EQ(s.Mode.load(), row.modeAfter);
        const auto messages = m.prompter.Messages();
        ASSERT_EQ(messages.size(), row.accepted ? 0u : 1u);
        if (!row.accepted) {
            EXPECT_EQ(messages[0].text, "正在自动加工,不能进入其他模式!");
            EXPECT_EQ(messages[0].caption, "系统警告");
            EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        }
    }
}

TEST(BackCommand, DeceleratesBothAxesAndRequestsTheMainPanel)
{
    SimMachine m(CommandParams());
    MachineState& s = m.machine.State;
    // The axes run in opposite directions and get 300 ms to pick up speed, so a stop that handled
    // one axis or one direction only would be noticed.
    m.card.VMove(kAxisX, 20000, 100000, +1);
    m.card.VMove(kAxisY, 20000, 100000, -1);
    m.lockstep.RunForMs(300);
    s.Mode.store(101);
    GoZeroRunner runner(m.machine);
    BackCommand(m.machine, runner);
    // The stop is a ramp, so the velocities are zero only after some more simulated time.
    m.lockstep.RunForMs(300);
    EXPECT_EQ(m.card.Velocity(kAxisX), 0);
    EXPECT_EQ(m.card.Velocity(kAxisY), 0);
    EXPECT_EQ(s.KeyRequest.load(), 1);
    EXPECT_EQ(s.Mode.load(), 0);
    EXPECT_TRUE(s.MonitorOn.load());
}

} // namespace
} // namespace vantor
