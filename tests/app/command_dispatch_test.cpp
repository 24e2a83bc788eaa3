// The window's operation commands and keys, with a recording stand-in for the window.
#include "app/command_dispatch.h"

#include "app/workers.h"
#include "app_machine.h"
#include "config/last_program_file.h"
#include "machine/machine_io.h"
#include "platform/testing/recording_launcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace vantor {
namespace {

// Drives the window's command dispatcher through its key and command entry points and checks what
// it leaves behind: flags in the machine state, messages given to the prompter, outputs on the
// simulated card and calls on the shell. The shell is a recorder that opens no window; it notes
// calls and replies to an input box with an answer set beforehand. A fixture wires the dispatcher
// to a test machine, a document, workers and a recording launcher. Some commands only leave a
// number in KeyRequest, which stays there because these tests call no refresh to serve it.
struct RecordingShell : OperatorShell {
    std::optional<std::string> AskValue(const std::string& caption, const std::string& initial) override
    {
        asked.push_back(caption);
        initials.push_back(initial);
        // Samples the machine while the box is open, since a mode held only for the length of the
        // question could be gone once Execute returns. Without a probe the value is 0.
        modeWhileAsking = modeProbe ? modeProbe() : 0;
        return answer;
    }
    void ShowModeToolbar(ModeToolbar form) override { toolbars.push_back(form); }
    void ShowOpenDialog() override { ++openDialogs; }
    void ShowSaveAsDialog() override {}
    void ShowDialog(CommandId command) override { dialogs.push_back(command); }
    void StartPreview() override { ++previews; }
    void StopPreview() override {}
    void RedrawView() override { ++redraws; }
    void FocusView() override { ++focus; }
    void CloseWindow() override { ++closes; }
    void DocumentChanged(const std::string& path) override { documents.push_back(path); }

    // Empty by default, so an input box counts as cancelled unless the test sets a reply.
    std::optional<std::string> answer;
    std::function<int()> modeProbe;
    int modeWhileAsking = 0;
    std::vector<std::string> asked;
    std::vector<std::string> initials;
    std::vector<ModeToolbar> toolbars;
    std::vector<CommandId> dialogs;
    std::vector<std::string> documents;
    int openDialogs = 0, previews = 0, redraws = 0, focus = 0, closes = 0;
};

// Members are built from top to bottom and the later ones are given the earlier ones: the document
// needs the machine, the workers need both, and the dispatcher needs them all. A new order could
// hand out a member that is not yet constructed.
struct DispatchFixture {
    AppMachine m;
    CMardekDoc doc{m.machine};
    Workers workers{m.machine, ExecutorProgram{doc.Program, doc.Values}};
    RecordingLauncher launcher;
    RecordingShell shell;
    CommandDispatch dispatch{m.machine, workers, doc, launcher, "/opt/vantor/vantor-scribe", shell};
    MachineState& s = m.machine.State;

    std::string WriteProgram(const std::string& name, const std::string& text)
    {
        const std::string path = m.root.Root() + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before a test opens the path.
        std::ofstream(path) << text;
        return path;
    }
};

TEST(CommandDispatch, FunctionKeysOfTheMainPanelActOnRelease)
{
    DispatchFixture f;
    // The held pause button makes F4's start end in a message, which shows that the key acted
    // without setting a run going. The empty list after KeyDown then proves that pressing alone
    // does nothing.
    f.m.Hold(InputFunction::PauseButton);
    f.dispatch.KeyDown(ViewKey::F4);
    EXPECT_TRUE(f.m.Texts().empty());
    f.dispatch.KeyUp(ViewKey::F4);
    EXPECT_EQ(f.m.Texts(), std::vector<std::string>{"暂停或急停开关有效，不能加工！"});

    f.dispatch.KeyUp(ViewKey::F2);
    EXPECT_EQ(f.shell.previews, 1);
    f.dispatch.KeyUp(ViewKey::F3);
    EXPECT_EQ(f.s.KeyRequest.load(), 11) << "F3 asks for the open dialog";
    f.dispatch.KeyUp(ViewKey::F8);
    EXPECT_EQ(f.s.KeyRequest.load(), 2) << "F8 requests the manual panel";
}

TEST(CommandDispatch, KeysAreIgnoredWhileHoming)
{
    DispatchFixture f;
    f.s.HomingRunning = true;
    f.dispatch.KeyUp(ViewKey::F8);
    f.dispatch.KeyDown(ViewKey::Left);
    EXPECT_EQ(f.s.KeyRequest.load(), 0);
    EXPECT_FALSE(f.s.Jogging.load());
}

// On a manual panel an arrow key works by hold and release, unlike the function keys: KeyDown
// starts the jog and KeyUp ends it. KeyRequest must stay 0, so the release is not also taken as a
// panel request.
TEST(CommandDispatch, ArrowKeysJogOnAManualPanel)
{
    DispatchFixture f;
    f.s.ManualPanelMode = 1;
    f.dispatch.KeyDown(ViewKey::Up);
    EXPECT_TRUE(f.s.Jogging.load());
    // The card moves only as its simulated time is advanced, so the velocity is read after some
    // time has passed.
    f.m.card.Advance(100000);
    EXPECT_GT(f.m.card.Velocity(2), 0.0) << "Up moves Y positive";
    f.dispatch.KeyUp(ViewKey::Up);
    EXPECT_FALSE(f.s.Jogging.load());
    EXPECT_EQ(f.s.KeyRequest.load(), 0);
}

TEST(CommandDispatch, ManualPanelKeysReachTheirCommands)
{
    DispatchFixture f;
    // With panel mode 2 the same keys mean other commands than on the main panel: F8 asks for an
    // increment here, where the main panel would request the manual panel.
    f.s.ManualPanelMode = 2;
    f.dispatch.KeyUp(ViewKey::F8);
    EXPECT_EQ(f.shell.asked, std::vector<std::string>{"增量"});
    f.dispatch.KeyUp(ViewKey::F7);
    EXPECT_EQ(f.m.Texts().back(), "每轴坐标都清零?");
    f.dispatch.KeyUp(ViewKey::F9);
    EXPECT_EQ(f.s.KeyRequest.load(), 1) << "the main panel is requested";
    // F9 has only left a request, so the panel mode is still 2 and F4 is still read as a manual
    // key. It turns 2 into 4, which the refresh later resolves to the other manual panel.
    f.dispatch.KeyUp(ViewKey::F4);
    EXPECT_EQ(f.s.ManualPanelMode.load(), 4) << "a move-kind request for the refresh";
}

TEST(CommandDispatch, BreakpointMachiningAsksForTheHolesDrilled)
{
    // The program has three holes, so the number typed must be below 3: after "2" drilling goes on
    // with the third hole, while "3" would leave nothing to drill and is refused. Cancelling gives
    // no message at all.
    const struct {
        const char* name;
        std::optional<std::string> typed;
        bool started;
        std::vector<std::string> texts;
    } cases[] = {
        {"cancelled", std::nullopt, false, {}},
        {"as many as the program has", "3", false, {"输入的已加工孔数不正确!"}},
        {"one less", "2", true, {"没有回机械零点,是否正常加工?"}},
    };
    for (const auto& c : cases) {
        DispatchFixture f;
        f.doc.Load("G00X10Y10M80\nG00X20Y10M80\nG00X30Y10M80\nM02\n", std::nullopt);
        // One hole already counted as drilled must appear as the suggested text "1" in the input
        // box.
        f.s.HolesDrilled = 1;
        f.shell.answer = c.typed;
        f.shell.modeProbe = [&] { return f.s.Mode.load(); };
        f.dispatch.Execute(CommandId::BreakpointMachining);
        EXPECT_EQ(f.shell.asked, std::vector<std::string>{"请输入已经钻孔孔数,将从下一个点开始钻孔"}) << c.name;
        EXPECT_EQ(f.shell.initials, std::vector<std::string>{"1"}) << c.name;
        EXPECT_EQ(f.shell.modeWhileAsking, 103) << c.name;
        EXPECT_EQ(f.s.AutoRun.load(), c.started) << c.name;
        EXPECT_EQ(f.m.Texts(), c.texts) << c.name;
        // The accepted case leaves AutoRun set, so it is cleared before the fixture and its
        // workers are destroyed.
        f.s.AutoRun = false;
    }
}

TEST(CommandDispatch, ProgramEditingStartsTheEditorUnlessARunIsInProgress)
{
    DispatchFixture f;
    const std::string path = f.WriteProgram("plate.cnc", "G00X10Y10M80\nM02\n");
    ASSERT_TRUE(f.dispatch.OpenDocument(path));
    f.dispatch.Execute(CommandId::ProgramEditing);
    ASSERT_EQ(f.launcher.launches.size(), 1u);
    EXPECT_EQ(f.launcher.launches[0].program, "/opt/vantor/vantor-scribe");
    EXPECT_EQ(f.launcher.launches[0].arguments, std::vector<std::string>{path});

    // An interrupted run counts as a run in progress although Mode was not touched. The launch
    // count staying at 1 shows that the refusal comes before the launcher is called.
    f.s.Interrupted = true;
    f.dispatch.Execute(CommandId::ProgramEditing);
    EXPECT_EQ(f.launcher.launches.size(), 1u);
    EXPECT_EQ(f.m.Texts().back(), "正在自动加工,不能进入其他模式!");
    EXPECT_EQ(f.m.prompter.Messages().back().icon, MessageIcon::Error);
}

TEST(CommandDispatch, EditorThatCannotStartIsReported)
{
    DispatchFixture f;
    f.launcher.succeed = false;
    f.dispatch.Execute(CommandId::ProgramEditing);
    EXPECT_EQ(f.m.Texts(), std::vector<std::string>{"执行程序操作失败！"});
}

// A refused open and a failed open leave different results. During a run the loaded document stays
// as it was; an unreadable file empties the program, reports an empty path to the shell and
// requests the open dialog again. The failing file comes last because it discards the document the
// earlier checks need.
TEST(CommandDispatch, OpeningIsRefusedWhileARunIsInProgressAndRetriedWhenUnreadable)
{
    DispatchFixture f;
    const std::string path = f.WriteProgram("plate.cnc", "G00X10Y10M80\nG00X20Y10M80\nM02\n");
    ASSERT_TRUE(f.dispatch.OpenDocument(path));
    EXPECT_EQ(f.s.TotalHoles.load(), 2u);
    EXPECT_EQ(f.shell.documents, std::vector<std::string>{path});
    EXPECT_EQ(ReadLastProgramPath(f.m.machine.Files), path);

    f.s.Mode = 3;
    EXPECT_FALSE(f.dispatch.OpenDocument(path));
    EXPECT_EQ(f.m.Texts().back(), "程序正在运行!您不能打开文件?");
    EXPECT_EQ(f.doc.Program.Size(), 2u) << "the document is unchanged";

    f.s.Mode = 0;
    EXPECT_FALSE(f.dispatch.OpenDocument(f.m.root.Root() + "/missing.cnc"));
    EXPECT_TRUE(f.doc.Program.Empty());
    EXPECT_EQ(f.s.KeyRequest.load(), 11) << "the open dialog is offered again";
    EXPECT_EQ(f.shell.documents.back(), "");
}

TEST(CommandDispatch, FrameCommandsChangeTheFramesOwnState)
{
    DispatchFixture f;
    f.dispatch.Execute(CommandId::SelectX);
    EXPECT_EQ(f.s.SelectedAxis.load(), 1);
    f.dispatch.Execute(CommandId::SelectX);
    EXPECT_EQ(f.s.SelectedAxis.load(), 0);

    // Starting at 15, three steps up stop at the upper limit 16, and twenty steps down from there
    // stop at 1 instead of passing zero.
    f.s.SpeedOverride = 15;
    for (int i = 0; i < 3; ++i)
        f.dispatch.Execute(CommandId::SpeedUp);
    EXPECT_EQ(f.s.SpeedOverride.load(), 16);
    for (int i = 0; i < 20; ++i)
        f.dispatch.Execute(CommandId::SpeedDown);
    EXPECT_EQ(f.s.SpeedOverride.load(), 1);

    // The monitor is switched on first so that the later check can tell whether the toggle left it
    // off. ClampButton and Clamp drive the same output: the first call closes it, the second opens
    // it.
    f.s.MonitorOn = true;
    f.dispatch.Execute(CommandId::ClampButton);
    EXPECT_TRUE(f.m.card.OutputOn(OutputFunction::ClampClose));
    f.dispatch.Execute(CommandId::Clamp);
    EXPECT_FALSE(f.m.card.OutputOn(OutputFunction::ClampClose));
    EXPECT_TRUE(f.s.MonitorOn.load()) << "the monitor runs again after the toggle";

    f.dispatch.Execute(CommandId::DryRun);
    EXPECT_TRUE(f.s.DryRun.load());
}

// Choosing Open also drops the resume offer and the breakpoint count, which belong to the program
// being replaced. The dialog count stays 0 because showing the dialog is left to whoever serves
// request 11.
TEST(CommandDispatch, OpenCommandOnlyLeavesTheRequest)
{
    DispatchFixture f;
    f.s.ResumeAvailable = true;
    f.s.BreakpointHoles = 4;
    f.dispatch.Execute(CommandId::FileOpen);
    EXPECT_EQ(f.s.KeyRequest.load(), 11);
    EXPECT_FALSE(f.s.ResumeAvailable.load());
    EXPECT_EQ(f.s.BreakpointHoles.load(), 0u);
    EXPECT_EQ(f.shell.openDialogs, 0);
}

TEST(CommandDispatch, InputBoxesOfTheCoordinateCommands)
{
    DispatchFixture f;
    // Positions are in pulses, 100 to the millimetre: 12.5 mm is 1250, so the origin becomes 5000
    // - 1250 = 3750, and the current point then reads 1250 from it.
    f.s.MachinePosX = 5000;
    f.shell.answer = "12.5";
    f.dispatch.Execute(CommandId::SetX);
    EXPECT_EQ(f.shell.asked.back(), "请输入当前点的X坐标");
    EXPECT_EQ(f.s.WorkOriginX.load(), 5000 - 1250) << "the current point becomes work X 12.5 mm";

    f.shell.answer = "Q5";
    f.dispatch.Execute(CommandId::Increment);
    EXPECT_EQ(f.m.Texts().back(), "命令错误!");
}

TEST(CommandDispatch, LoadingPointOpensTheZeroPointDialogWhenItCannotBeUsed)
{
    DispatchFixture f;
    f.dispatch.KeyUp(ViewKey::F5);
    EXPECT_EQ(f.shell.dialogs, std::vector<CommandId>{CommandId::ZeroPointParameters});
    EXPECT_EQ(f.shell.redraws, 1);

    // During a run the command is turned away before it redraws, so the count stays at the 1 left
    // by F5.
    f.s.Mode = 3;
    f.dispatch.Execute(CommandId::LoadingPoint);
    EXPECT_EQ(f.m.Texts().back(), "正在自动加工,不能进入其他模式!");
    EXPECT_EQ(f.shell.redraws, 1);
}

} // namespace
} // namespace vantor
