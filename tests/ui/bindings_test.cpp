// The window's widgets bound to the application layer, under the offscreen platform: menu items
// and keys reach their commands, the status panel shows the machine state, and a worker's box is
// shown on the window's thread and answered there.
#include "box_answerer.h"

#include "app/application.h"
#include "app/workers.h"
#include "app/program_document.h"
#include "machine/io_functions.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/posix/steady_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/memory_instance_lock.h"
#include "platform/testing/recording_launcher.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/simulated_card.h"
#include "sim/standard_machine.h"
#include "tests/config/temp_data_root.h"
#include "ui/main_frame.h"
#include "ui/message_box_presenter.h"
#include "ui/mode_toolbar.h"
#include "ui/mardek_view.h"
#include "ui/status_panel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace vantor {
namespace {

using testing::BoxAnswerer;
using testing::WaitUntil;

// A main window over the simulated workshop machine, its workers not started.
struct FrameFixture {
    // The standard parameters go into the machine before the frame is built over it, so the window
    // already starts from them.
    FrameFixture()
    {
        machine.Params = standard.params;
        machine.Advanced = standard.advanced;
        frame = std::make_unique<MainFrame>(FrameParts{machine, workers, doc, app, launcher, "/opt/vantor-scribe", &card, {}});
        frame->show();
    }
    // The texts come in the order they were recorded, so back() is the latest message.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : prompter.Messages())
            texts.push_back(m.text);
        return texts;
    }

    // The order of the members matters: the machine is built from the card, clock, prompter and
    // counters above it, and the document, application and workers from the machine. The frame
    // stands last and is destroyed first, while everything it was given still exists.
    TempDataRoot root;
    StandardMachine standard = MakeStandardMachine();
    SimulatedCard card{standard.sim};
    SteadyClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine{card, clock, prompter, counters};
    DataFiles files{root.Root(), prompter, terminator};
    std::set<std::string> locks;
    MemoryInstanceLock lock{locks};
    Application app{machine, files, lock};
    CMardekDoc doc{machine, files};
    Workers workers{machine, ExecutorProgram{doc.Program, doc.Values}};
    RecordingLauncher launcher;
    std::unique_ptr<MainFrame> frame;
};

// Finds the item by its object name, "Menu" followed by the command's number. The result is null
// when the window has no such item, so a caller must be sure of the command or check.
QAction* MenuItem(MainFrame& frame, CommandId command)
{
    return frame.findChild<QAction*>(QStringLiteral("Menu%1").arg(static_cast<int>(command)));
}

TEST(WindowBindings, MenuItemsReachTheirCommands)
{
    FrameFixture f;
    MachineState& s = f.machine.State;

    MenuItem(*f.frame, CommandId::SelectX) ? MenuItem(*f.frame, CommandId::SelectX)->trigger()
                                           : f.frame->ActionOf(CommandId::SelectX)->trigger();
    EXPECT_EQ(s.SelectedAxis.load(), 1);
    MenuItem(*f.frame, CommandId::ManualOperation)->trigger();
    EXPECT_EQ(s.KeyRequest.load(), 2) << "the manual panel is requested";
    // The click leaves just a request in the machine state. The toolbar changes later, from the
    // window's own refresh, so the test has to run the event loop until it does.
    ASSERT_TRUE(WaitUntil([&] { return f.frame->ModeBar().Form() == ModeToolbar::ManualContinuous; }, 2000))
        << "the command-state refresh loads the continuous-move toolbar";
    EXPECT_EQ(s.ManualPanelMode.load(), 1);
    EXPECT_FALSE(MenuItem(*f.frame, CommandId::AutomaticMachining)->isEnabled())
        << "automatic machining waits for the main panel";

    f.frame->ModeBar().Actions().at(CommandId::Back)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return f.frame->ModeBar().Form() == ModeToolbar::MainPanel; }, 2000));

    f.card.Press(InputFunction::PauseButton);
    // No worker runs in this fixture, so nobody copies the card's inputs into the machine state.
    // The test does it by hand; otherwise the pressed button would go unnoticed by the command.
    s.InputImage = f.card.GetInput(static_cast<std::uint32_t>(f.machine.Advanced.InputLevelMask));
    MenuItem(*f.frame, CommandId::AutomaticMachining)->trigger();
    // Must be an ASSERT: back() on an empty vector in the next line is undefined.
    ASSERT_FALSE(f.Texts().empty());
    EXPECT_EQ(f.Texts().back(), "暂停或急停开关有效，不能加工！");
    EXPECT_FALSE(s.AutoRun.load());
}

// The refresh keeps every command in the state the machine calls for: a change of the machine
// state shows within a few ticks, and an item changed by anything else (the operator's click
// toggles a checked item before its command runs) is set back though the machine state stayed put.
TEST(WindowBindings, CommandStatesFollowTheMachineAndAreKeptThere)
{
    FrameFixture f;
    MachineState& s = f.machine.State;
    QAction* fileNew = f.frame->ActionOf(CommandId::FileNew);
    QAction* dryRun = f.frame->ActionOf(CommandId::DryRun);
    ASSERT_NE(fileNew, nullptr);
    ASSERT_NE(dryRun, nullptr);
    ASSERT_TRUE(dryRun->isCheckable());
    // WaitUntil tests the condition before it runs any events. Each call that follows a change
    // starts from a state that does not match, so a true result means that a refresh ran in
    // between.
    auto shows = [&](bool enabled, bool checked) {
        return WaitUntil([&] { return fileNew->isEnabled() == enabled && dryRun->isChecked() == checked; }, 2000);
    };
    EXPECT_TRUE(shows(true, false));

    s.Mode = 3;
    s.DryRun = true;
    EXPECT_TRUE(shows(false, true)) << "a run disables New; the dry-run item is checked";

    fileNew->setEnabled(true);
    // setChecked does not emit triggered, so the dry-run command does not run and the machine
    // state stays as it was. What is left for the refresh to notice is the item itself.
    dryRun->setChecked(false);
    EXPECT_TRUE(shows(false, true)) << "set back at the next tick";

    s.Mode = 0;
    s.DryRun = false;
    EXPECT_TRUE(shows(true, false));
    dryRun->setChecked(true);
    EXPECT_TRUE(shows(true, false));
}

// A parameter edit confirmed while a run holds the machine waits, and is put in force by the
// window once the machine is quiet.
TEST(WindowBindings, AnEditThatFoundTheMachineBusyIsPutInForceOnceItIsQuiet)
{
    FrameFixture f;
    MachineState& s = f.machine.State;
    ParameterPublisher& publisher = f.frame->Dialogs().Publisher();
    MachineParams edited = f.machine.Params;
    // An offset from the present value, so the edited distance differs from the one in force
    // whatever the standard machine sets.
    edited.JogDistance = f.machine.Params.JogDistance + 2.5;
    s.AutoRun = true;
    // False here means not yet in force, not lost: the publisher keeps the edit and reports it as
    // waiting.
    EXPECT_FALSE(publisher.Publish(edited, f.machine.Advanced));
    // Gives the window's timers 100 ms to put the edit in force too early; without running events
    // the two checks below would prove nothing.
    testing::RunEventsFor(100);
    EXPECT_TRUE(publisher.Waiting()) << "not while the run goes on";
    EXPECT_NE(f.machine.Params.JogDistance, edited.JogDistance);

    s.AutoRun = false;
    EXPECT_TRUE(WaitUntil([&] { return !publisher.Waiting(); }, 2000));
    EXPECT_EQ(f.machine.Params.JogDistance, edited.JogDistance);
}

TEST(WindowBindings, FunctionKeysActWhenReleasedInTheProgramView)
{
    FrameFixture f;
    MachineState& s = f.machine.State;
    // With the emergency stop pressed, a start is refused with a message and no run begins. The
    // message count then tells at which moment F4 acted.
    f.card.Press(InputFunction::EmergencyStop);
    s.InputImage = f.card.GetInput(static_cast<std::uint32_t>(f.machine.Advanced.InputLevelMask));

    QTest::keyPress(&f.frame->View(), Qt::Key_F4);
    EXPECT_TRUE(f.prompter.Messages().empty()) << "nothing happens while F4 is held";
    QTest::keyRelease(&f.frame->View(), Qt::Key_F4);
    // Exactly one message after press and release together: the key acts once, on the release.
    ASSERT_EQ(f.prompter.Messages().size(), 1u);
    EXPECT_EQ(f.Texts().back(), "暂停或急停开关有效，不能加工！");

    // What F4 does depends on the panel. After F8 has opened the manual panel the same key
    // switches from continuous to step moves, and F9 leads back to the main panel. Each change of
    // toolbar is awaited before the next key, since the next key's meaning rests on it.
    QTest::keyRelease(&f.frame->View(), Qt::Key_F8);
    ASSERT_TRUE(WaitUntil([&] { return f.frame->ModeBar().Form() == ModeToolbar::ManualContinuous; }, 2000));
    QTest::keyRelease(&f.frame->View(), Qt::Key_F4);
    ASSERT_TRUE(WaitUntil([&] { return f.frame->ModeBar().Form() == ModeToolbar::ManualStep; }, 2000))
        << "F4 on a manual panel switches the move kind";
    QTest::keyRelease(&f.frame->View(), Qt::Key_F9);
    ASSERT_TRUE(WaitUntil([&] { return f.frame->ModeBar().Form() == ModeToolbar::MainPanel; }, 2000));
    EXPECT_EQ(s.ManualPanelMode.load(), 0);
}

TEST(WindowBindings, StatusPanelShowsTheMachineStateOnTheNextTicks)
{
    FrameFixture f;
    MachineState& s = f.machine.State;
    s.HolesDrilled = 7;
    s.TotalHoles = 21;
    // Positions are in hundredths of the unit shown: 12345 reads 123.450. The work coordinate
    // subtracts the origin, 12345 - 345 = 12000, and reads 120.000.
    s.MachinePosX = 12345;
    s.WorkOriginX = 345;
    // 3723456 ms is 1 h (3600000), 2 min (120000), 3 s (3000) and 456 ms; the milliseconds have a
    // field of their own.
    s.ElapsedMs = 3723456;
    // The override counts in steps of ten percent, so 16 shows as 160%.
    s.SpeedOverride = 16;

    StatusPanel& panel = f.frame->Panel();
    // Just the hole count is awaited. The other fields are read straight afterwards, so they must
    // have been refreshed by then as well.
    ASSERT_TRUE(WaitUntil([&] { return panel.Text(PanelControl::Holes) == "7/21"; }, 2000));
    EXPECT_EQ(panel.Text(PanelControl::MachineX), "123.450");
    EXPECT_EQ(panel.Text(PanelControl::WorkX), "120.000");
    EXPECT_EQ(panel.Text(PanelControl::Elapsed), "01 : 02 : 03 :");
    EXPECT_EQ(panel.Text(PanelControl::ElapsedMs), "456");
    EXPECT_EQ(panel.Text(PanelControl::SpeedOverride), "F 160%");
    auto* label = panel.findChild<QLabel*>(QStringLiteral("Control1012"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("7/21"));

    f.doc.Load("G00X10Y10M80\nG00X20Y10M80\nM02\n", std::nullopt);
    ASSERT_TRUE(WaitUntil([&] { return f.frame->LineList().count() == 3; }, 2000)) << "the line list follows a load";
    // The current line counts from zero, like the rows of the list: 1 selects the second program
    // line.
    s.CurrentLine = 1;
    ASSERT_TRUE(WaitUntil([&] { return f.frame->LineList().currentRow() == 1; }, 2000));
}

TEST(WindowBindings, WorkerBoxIsShownOnTheWindowThreadAndAnswered)
{
    QWidget window;
    window.show();
    QtPromptBroker prompts;
    prompts.SetParentWindow(&window);
    QWidget* parentSeen = nullptr;
    bool onWindowThread = false;
    // Called from the answerer's timer while the box is open, which is why the active modal widget
    // is the box itself and its parent can be read here.
    BoxAnswerer answers([&](const QString&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        parentSeen = box != nullptr ? box->parentWidget() : nullptr;
        onWindowThread = QThread::currentThread() == qApp->thread();
        return static_cast<int>(QMessageBox::Yes);
    });

    // Starts as the opposite of the scripted answer, so Yes at the end must have come through the
    // box.
    MessageAnswer answer = MessageAnswer::No;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = prompts.Broker().Ask("多轴回零,您准备好了吗?", "Vantor系统信息", MessageIcon::Question,
                                      MessageButtons::YesNo);
        done = true;
    });
    // The worker blocks in Ask until this thread shows the box, so the event loop has to run
    // before the join. Joining first would leave each thread waiting for the other.
    const bool answered = WaitUntil([&] { return done.load(); }, 5000);
    // Joined before the ASSERT below, because leaving the test with a joinable std::thread
    // terminates the program. The join also makes the plain variable answer readable here without
    // a lock.
    worker.join();

    ASSERT_TRUE(answered);
    EXPECT_EQ(answer, MessageAnswer::Yes);
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0].caption, QStringLiteral("Vantor系统信息"));
    EXPECT_EQ(answers.Seen()[0].text, QStringLiteral("多轴回零,您准备好了吗?"));
    EXPECT_EQ(answers.Seen()[0].icon, static_cast<int>(QMessageBox::Question));
    EXPECT_EQ(parentSeen, &window);
    EXPECT_TRUE(onWindowThread);
}

TEST(WindowBindings, ClosedBrokerGivesAWaitingWorkerTheSafeAnswer)
{
    QtPromptBroker prompts;
    // Starts as Yes, so the No checked at the end can come from the close alone.
    MessageAnswer answer = MessageAnswer::Yes;
    std::thread worker([&] {
        answer = prompts.Broker().Ask("是否需要关闭程序?", "Vantor系统信息", MessageIcon::Warning, MessageButtons::YesNo);
    });
    // The window's thread runs no event loop here: the request stays pending until the close.
    for (int ms = 0; ms < 5000 && prompts.Broker().Pending() == 0; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(prompts.Broker().Pending(), 1u);
    // The close answers the pending request and thereby wakes the worker; it must come before the
    // join, which would otherwise wait forever.
    prompts.Broker().Close();
    worker.join();
    EXPECT_EQ(answer, MessageAnswer::No);
}

} // namespace
} // namespace vantor
