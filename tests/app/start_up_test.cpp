// The order of start-up with the window's steps between the application's.
#include "app/start_up.h"

#include "app_machine.h"
#include "config/last_program_file.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Records the window's steps and, in the same list, every box asked, so the order shows.
struct RecordingStartUp : StartUpShell {
    explicit RecordingStartUp(AppMachine& m) : m(m) {}
    // First appends the boxes the prompter has recorded since the last call, then the step, so a
    // box stands before the step that followed it. A box asked after the last step is copied only
    // by one more Note, hence the closing "end" in the tests.
    void Note(const std::string& step)
    {
        for (std::size_t i = boxes; i < m.prompter.Messages().size(); ++i)
            steps.push_back("box: " + m.prompter.Messages()[i].text);
        boxes = m.prompter.Messages().size();
        steps.push_back(step);
    }
    void FitCard() override { Note("fit card"); }
    void ShowCover() override { Note("cover"); }
    void LoadProfile() override { Note("profile"); }
    bool OpenDocument(const std::string& path) override
    {
        Note("open " + path);
        return true;
    }
    void NewDocument() override { Note("new"); }
    void ShowMainWindow() override { Note("window"); }
    void StartWorkers() override { Note("workers"); }

    AppMachine& m;
    std::vector<std::string> steps;
    // Number of prompter messages already copied into steps.
    std::size_t boxes = 0;
};

TEST(StartUp, RunsInOrderWithTheProgramOfTheCommandLine)
{
    AppMachine m;
    RecordingStartUp shell(m);
    m.prompter.Script(MessageAnswer::No);
    ASSERT_TRUE(RunStartUp(m.app, shell, "/plates/a.cnc"));
    shell.Note("end");
    const std::vector<std::string> expected = {
        "box: 参数文件不存在,用默认参数初始化!请修改参数!",
        "fit card", "cover", "box: 是否打开上一次加工的零件图形", "profile", "open /plates/a.cnc", "window",
        "workers", "end"};
    EXPECT_EQ(shell.steps, expected);
    EXPECT_TRUE(m.app.ParameterLock);
    EXPECT_EQ(m.card.OutputPorts(), 0u) << "every output is off when start-up ends";
}

TEST(StartUp, ReopenedProgramIsOpenedOnceTheWindowIsUp)
{
    AppMachine m;
    // Must be written before RunStartUp, which finds the path there because the command line is
    // empty.
    WriteLastProgramPath(m.machine.Files, "/plates/last.cnc");
    RecordingStartUp shell(m);
    m.prompter.defaultAnswer = MessageAnswer::Yes;
    ASSERT_TRUE(RunStartUp(m.app, shell, ""));
    const auto window = std::find(shell.steps.begin(), shell.steps.end(), "window");
    ASSERT_NE(window, shell.steps.end());
    // The search stops at "window", so an empty document made after the window is shown would not
    // count.
    EXPECT_NE(std::find(shell.steps.begin(), window, "new"), window) << "an empty document first";
    EXPECT_EQ(shell.steps.back(), "open /plates/last.cnc");
}

TEST(StartUp, SecondCopyEndsBeforeTheCardIsBuilt)
{
    AppMachine first;
    ASSERT_TRUE(first.app.TakeSingleInstance());
    // Sharing heldLocks with the first machine makes this lock see the instance already taken, as
    // a second process would.
    MemoryInstanceLock secondLock(first.heldLocks);
    Application second(first.machine, secondLock);
    RecordingStartUp shell(first);
    EXPECT_FALSE(RunStartUp(second, shell, ""));
    shell.Note("end");
    EXPECT_EQ(shell.steps.back(), "end");
    EXPECT_EQ(std::count(shell.steps.begin(), shell.steps.end(), "fit card"), 0);
    // The entry just before "end" is the last box asked, here the refusal.
    EXPECT_EQ(shell.steps[shell.steps.size() - 2], "box: 已经有一个Vantor程序正在运行,不能同时运行两个");
}

} // namespace
} // namespace vantor
