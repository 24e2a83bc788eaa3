// Start-up, the close request and exit of the operator program, without a window, on the
// simulated machine.
#include "app/application.h"

#include "app/workers.h"
#include "config/high_data_file.h"
#include "config/last_program_file.h"
#include "config/sys_data_file.h"
#include "language/program_document.h"
#include "machine/io_functions.h"
#include "machine/machine_context.h"
#include "machine/pass_runner.h"
#include "machine/run_commands.h"
#include "platform/posix/steady_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/memory_instance_lock.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/real_time_driver.h"
#include "sim/simulated_card.h"
#include "sim/standard_machine.h"
#include "tests/config/temp_data_root.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace vantor {
namespace {

// Drives Application from start-up to exit against a simulated card and checks what is left
// behind: output ports, axis speeds, counters, saved path and the messages shown. AppFixture wires
// the card, context and recording services together, and StartUp makes the application's calls in
// a fixed order. One test runs real threads and polls with WaitFor; the others call the
// application directly and set the shared State by hand to reach the situation they need.
bool WaitFor(const std::function<bool()>& done, int limitMs = 20000)
{
    // The limit counts sleeps of at least 1 ms each, so the default of 20000 allows twenty seconds
    // or more.
    for (int ms = 0; ms < limitMs && !done(); ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asking once more lets a condition met during the last sleep still count.
    return done();
}

// The standard machine with its pause lamp on output 9, so that the lamp can be watched.
StandardMachine MachineWithPauseLamp()
{
    StandardMachine m = MakeStandardMachine();
    // Output port n is bit n - 1, so port 9 is 1 << 8.
    m.params.OutputMask[static_cast<std::size_t>(OutputFunction::PauseLamp)] = 1 << 8;
    // The simulated wiring was derived before the mask changed; without this the card would not
    // know the lamp's port.
    m.Rewire();
    return m;
}

// The standard simulated machine, its parameters on a fresh data root, in real time.
struct AppFixture {
    AppFixture()
    {

        // Tests that skip StartUp work from these settings in memory; the saved copies serve those
        // that load the configuration.
        machine.Params = standard.params;
        machine.Advanced = standard.advanced;
        SaveMachineParams(standard.params, machine.Files);
        SaveAdvancedSettings(standard.advanced, machine.Files);
        counters.CreateKey();
    }

    void StartUp()
    {
        app.LockParameters();
        app.LoadConfiguration();
        // On failure ASSERT_TRUE returns from this function only, which is why it has to be void.
        ASSERT_TRUE(app.TakeSingleInstance());
        app.InitialiseCard();
        app.RestoreCounters();
        app.AskReopenLastProgram();
        app.ConfigureAxes();
        app.SwitchOutputsOff();
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : prompter.Messages())
            texts.push_back(m.text);
        return texts;
    }

    // Members are built in this order and destroyed in reverse. The card needs standard.sim, the
    // context takes the root, card, clock and recording services above it, and the application
    // needs both the context and the lock.
    TempDataRoot root;
    StandardMachine standard = MachineWithPauseLamp();
    SimulatedCard card{standard.sim};
    SteadyClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine{root.Root(), card, clock, prompter, counters, terminator};
    // The set stands apart from the lock so that a second lock can be built over the same held
    // names and compete with the first.
    std::set<std::string> heldLocks;
    MemoryInstanceLock lock{heldLocks};
    Application app{machine, lock};
};

TEST(ApplicationThreaded, ExitLeavesEveryOutputOffAndBothAxesStopped)
{
    const struct {
        const char* name;
        bool waitForTheEnd;
    } cases[] = {
        {"right after machining", true},
        {"in the middle of a run", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps the counts of the first run from satisfying the
        // waits of the second.
        AppFixture f;
        f.StartUp();
        CMardekDoc doc(f.machine);
        doc.Load("G00X10Y10M80\nG00X60Y10M80\nG00X110Y10M80\nM02\n", std::nullopt);
        Workers workers(f.machine, ExecutorProgram{doc.Program, doc.Values});
        RealTimeDriver driver(f.card);
        // The program view's part: it takes the drilled steps and answers the redraw request.
        PassRunner view([&] {
            while (f.machine.State.Drilled.TakeOldest()) {
            }
            f.machine.State.RedrawRequest = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        driver.Start();
        view.Start();
        workers.Start();
        // No homing run is made here, so both axes are marked as homed by hand before machining is
        // started.
        f.machine.State.HomedX = true;
        f.machine.State.HomedY = true;

        ASSERT_TRUE(StartAutomaticMachining(f.machine));
        if (c.waitForTheEnd) {
            ASSERT_TRUE(WaitFor([&] { return f.machine.State.PartsDone.load() == 1; }));
        } else {
            // Waiting for exactly one hole catches the run before the next of its three positions
            // is counted.
            ASSERT_TRUE(WaitFor([&] { return f.machine.State.HolesDrilled.load() == 1; }));
            // Without this check, the zero outputs expected after Exit could also come from a run
            // that never switched anything on.
            ASSERT_TRUE(f.card.OutputPorts() != 0) << "the run has outputs on";
        }
        // No answer is scripted, so the prompter's default reply has to let the close go ahead.
        EXPECT_TRUE(f.app.CloseRequest({}));
        // Exit is handed the workers and has to stop them itself. The driver and the view are
        // stopped only after the checks, so the machine keeps playing while Exit brings it to
        // rest.
        f.app.Exit(nullptr, &workers);

        EXPECT_FALSE(workers.Running());
        EXPECT_EQ(f.card.OutputPorts(), 0u);
        EXPECT_EQ(f.card.Velocity(1), 0.0);
        EXPECT_EQ(f.card.Velocity(2), 0.0);
        // The close question being the last message also shows that Exit added none of its own.
        EXPECT_EQ(f.Texts().back(), "是否需要关闭程序?");
        EXPECT_FALSE(f.machine.State.AutoRun.load());
        view.Stop();
        driver.Stop();
    }
}

TEST(Application, SecondCopyIsRefusedAndTouchesNothing)
{
    AppFixture first;
    first.StartUp();
    // 0x5 sets bits 0 and 2, so ports 1 and 3 are on: a pattern that would show any later
    // switching.
    first.card.SetOutput(0x5, 0xFFFF);
    // This lock shares the set in which the first copy's StartUp has already taken its place, so
    // the second attempt must fail.
    MemoryInstanceLock secondLock(first.heldLocks);
    Application second(first.machine, secondLock);

    EXPECT_FALSE(second.TakeSingleInstance());
    EXPECT_EQ(first.Texts().back(), "已经有一个Vantor程序正在运行,不能同时运行两个");
    EXPECT_EQ(first.prompter.Messages().back().icon, MessageIcon::Question);
    // Both applications share one context and card, so an Exit that switched outputs off without
    // holding the instance would show on the first copy's ports.
    second.Exit(nullptr, nullptr);
    EXPECT_EQ(first.card.OutputPorts(), 0x5u) << "the first copy's outputs stay as they were";
}

TEST(Application, ReopenQuestionEitherClearsTheCountersOrResumesByCount)
{
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "Yes" : "No");
        AppFixture f;
        WriteLastProgramPath(f.machine.Files, "/plates/flange.cnc");
        // Both counts start above zero so the two answers can be told apart: Yes carries the 7
        // into BreakpointHoles, No brings 7 and 12 down to 0 and empties the saved path.
        f.machine.State.HolesDrilled = 7;
        f.machine.State.TotalHoles = 12;
        // The answer has to be queued before the call, because the question is asked and answered
        // inside it.
        f.prompter.Script(reopen ? MessageAnswer::Yes : MessageAnswer::No);

        const std::string path = f.app.AskReopenLastProgram();

        EXPECT_EQ(f.Texts().back(), "是否打开上一次加工的零件图形");
        if (reopen) {
            EXPECT_EQ(path, "/plates/flange.cnc");
            EXPECT_EQ(f.machine.State.BreakpointHoles.load(), 7u);
            // A breakpoint of 7 holes alone must not raise this flag.
            EXPECT_FALSE(f.machine.State.ResumeAvailable.load());
            EXPECT_TRUE(f.card.OutputOn(OutputFunction::PauseLamp));
        } else {
            EXPECT_EQ(path, "");
            EXPECT_EQ(ReadLastProgramPath(f.machine.Files), "");
            EXPECT_EQ(f.machine.State.HolesDrilled.load(), 0u);
            EXPECT_EQ(f.machine.State.TotalHoles.load(), 0u);
        }
    }
}

TEST(Application, CloseRequestAsksUnlessARestoreIsPending)
{
    AppFixture declined;
    declined.machine.State.ElapsedMs = 4000;
    // Declining must not undo the banking: the 4000 ms move to the total and leave 0 behind, so a
    // later request cannot count them twice.
    declined.prompter.Script(MessageAnswer::No);
    EXPECT_FALSE(declined.app.CloseRequest({}));
    EXPECT_EQ(declined.prompter.Messages().back().caption, "Vantor系统信息");
    EXPECT_EQ(declined.machine.State.TotalTimeMs.load(), 4000u) << "the machining time is banked first";
    EXPECT_EQ(declined.machine.State.ElapsedMs.load(), 0);

    AppFixture restored;
    // With a restart pending the request is granted without a question, and the 4000 ms set below
    // must stay out of the total.
    restored.machine.RestartPending = true;
    restored.machine.State.ElapsedMs = 4000;
    EXPECT_TRUE(restored.app.CloseRequest({}));
    EXPECT_TRUE(restored.prompter.Messages().empty());
    EXPECT_EQ(restored.machine.State.TotalTimeMs.load(), 0u) << "nothing is saved";
}

TEST(Application, CardThatCannotStartIsReportedAndStartUpGoesOn)
{
    AppFixture f;
    f.card.FailInit(true);
    f.app.InitialiseCard();
    // Comparing the whole list proves there was one report and nothing else, and reaching this
    // line shows that the failure did not stop the caller.
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"控制卡初始化错误!,请正确安装卡驱动"});
}

TEST(Application, ParametersArePublishedOnlyAtAQuietPoint)
{
    AppFixture f;
    // The edits are made on copies, so the live parameters can change only through
    // PublishParameters. The value 42 has to differ from the standard one, or the check after the
    // first refusal would fail.
    MachineParams edited = f.machine.Params;
    edited.MaxChainStep = 42;
    AdvancedSettings advanced = f.machine.Advanced;
    advanced.GeneralFilterUs = 7;

    f.machine.State.AutoRun = true;
    EXPECT_FALSE(f.app.PublishParameters(edited, advanced)) << "not during a run";
    EXPECT_NE(f.machine.Params.MaxChainStep, 42);
    f.machine.State.AutoRun = false;
    // AutoRun is cleared first, so this refusal can come only from homing.
    f.machine.State.HomingRunning = true;
    EXPECT_FALSE(f.app.PublishParameters(edited, advanced)) << "not while homing";
    f.machine.State.HomingRunning = false;

    // Unlike a run or homing, a working monitor must not block publishing, and publishing must not
    // switch it off.
    f.machine.State.MonitorOn = true;
    EXPECT_TRUE(f.app.PublishParameters(edited, advanced));
    EXPECT_EQ(f.machine.Params.MaxChainStep, 42);
    EXPECT_EQ(f.machine.Advanced.GeneralFilterUs, 7);
    EXPECT_TRUE(f.machine.State.MonitorOn.load()) << "the monitor goes on watching";
}

} // namespace
} // namespace vantor
