// The dialogs opened from the window's menus under the offscreen platform: each is filled from
// the records, confirmed as an operator would, and checked for what it wrote. Every dialog leaves
// its picture in the screenshot folder.
#include "box_answerer.h"
#include "modal_script.h"

#include "app/application.h"
#include "app/password_store.h"
#include "app/workers.h"
#include "config/counter_values.h"
#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "app/program_document.h"
#include "machine/machine_context.h"
#include "platform/c_numbers.h"
#include "platform/posix/file_io.h"
#include "platform/posix/steady_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/memory_instance_lock.h"
#include "platform/testing/recording_launcher.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/simulated_card.h"
#include "sim/standard_machine.h"
#include "tests/config/temp_data_root.h"
#include "ui/input_box.h"
#include "ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace vantor {
namespace {

using testing::ModalScript;
using testing::WaitUntil;

// The three passwords differ, so a test can tell which gate accepted the text it typed.
constexpr const char* kLockPassword = "123456789";
constexpr const char* kAdvancedPassword = "555555555";
constexpr const char* kServicePassword = "4321";

struct DialogFixture {
    DialogFixture()
    {
        machine.Params = standard.params;
        machine.Advanced = standard.advanced;
        // Monitoring starts switched on, so that a test can see a dialog pause it and put it back.
        machine.State.MonitorOn = true;
        counters.CreateKey();
        // This store is local to the constructor and is not handed to the frame. The passwords
        // reach the dialogs through what Set leaves at this path in the temporary root.
        PasswordStore store(PasswordsPath(root.Root()), 1000);
        std::string why;
        for (const auto& [kind, password] : {std::pair{PasswordKind::Lock, kLockPassword},
                                             std::pair{PasswordKind::Advanced, kAdvancedPassword},
                                             std::pair{PasswordKind::Service, kServicePassword}})
            EXPECT_TRUE(store.Set(kind, password, why)) << why;
        // The frame is built last, after the parameters and passwords are in place, because it is
        // given the machine, workers, document and application directly.
        frame = std::make_unique<MainFrame>(FrameParts{machine, workers, doc, app, launcher, "/opt/vantor-scribe", &card, {}});
        frame->show();
    }

    // Triggers the command's menu item once the window has enabled it.
    void Menu(CommandId command)
    {
        // Menu items are found by object name, "Menu" followed by the command's number.
        QAction* item = frame->findChild<QAction*>(QStringLiteral("Menu%1").arg(static_cast<int>(command)));
        ASSERT_NE(item, nullptr);
        // Enabling is updated from the event loop, and a disabled QAction ignores trigger(), so
        // the wait comes first. A failed ASSERT leaves only this helper and not the calling test,
        // which is why the tests check their script's Done() after calling it.
        ASSERT_TRUE(WaitUntil([&] { return item->isEnabled(); }, 2000)) << static_cast<int>(command);
        // The dialog is opened and played to its end inside this call: the script's timer fires in
        // the dialog's own event loop. The tests therefore build their script before calling Menu
        // and read the results straight after it.
        item->trigger();
    }
    // Reports the state as it stands after a short run of events, without waiting for the item to
    // become enabled, so it can also confirm that an item stays disabled.
    bool MenuEnabled(CommandId command)
    {
        QAction* item = frame->findChild<QAction*>(QStringLiteral("Menu%1").arg(static_cast<int>(command)));
        testing::RunEventsFor(30);
        return item->isEnabled();
    }
    // Reads the parameter file back into a fresh MachineParams, so comparing the result with
    // machine.Params covers both the writing and the scanning. If the file cannot be read, the
    // failure is recorded and default parameters are returned.
    MachineParams ParamsOnDisk() const
    {
        MachineParams params;
        const auto text = ReadWholeFile(SysDataPath(root.Root()));
        EXPECT_TRUE(text) << "SysData.ini written";
        if (text)
            ScanSysData(*text, params);
        return params;
    }
    // The texts of the recorded messages in the order they were raised, so one comparison checks
    // wording, order and count together.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : prompter.Messages())
            texts.push_back(m.text);
        return texts;
    }

    TempDataRoot root;
    StandardMachine standard = MakeStandardMachine();
    SimulatedCard card{standard.sim};
    SteadyClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    DataFiles files{root.Root(), prompter, terminator};
    MachineContext machine{card, clock, prompter, counters};
    // The set of held locks is declared before the lock that is built on it.
    std::set<std::string> locks;
    MemoryInstanceLock lock{locks};
    Application app{machine, files, lock};
    CMardekDoc doc{machine, files};
    // The executor is given the document's own program and values, so doc has to be declared above
    // workers.
    Workers workers{machine, ExecutorProgram{doc.Program, doc.Values}};
    RecordingLauncher launcher;
    // Declared last so that it is destroyed first, while everything it was given still exists.
    std::unique_ptr<MainFrame> frame;
};

// Finds a control by widget type and number. Numbers have a meaning only within one dialog: 1019
// is the minimum drill time in CSetDataDlg but a limit in CAxisDlg. A number that is not found is
// named in the failure.
template <typename T>
T& Child(QWidget& dialog, int control)
{
    T* child = dialog.findChild<T*>(QStringLiteral("Control%1").arg(control));
    EXPECT_NE(child, nullptr) << control;
    return *child;
}

// Replaces the whole text at once. setText sends no key events and bypasses a validator, so where
// the handling of typed characters matters the tests use QTest::keyClicks instead.
void Type(QWidget& dialog, int control, const QString& text) { Child<QLineEdit>(dialog, control).setText(text); }

// Clicks the real button, so the dialog's own checks run and may keep it open. The port box and
// zero point tests rely on that.
void Ok(QWidget& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click(); }

// Closes through reject() without looking for a button. The cast requires the widget to be a
// QDialog.
void Cancel(QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); }

// The About box's gate with a typed password; `seen` receives whether the box masked it.
ModalScript::Action TypePassword(const QString& password, bool* masked = nullptr)
{
    // The action runs later, from the script, so the password is captured by value. `masked` is a
    // plain pointer, and the variable behind it must live until the script has played.
    return [password, masked](QWidget& box) {
        QLineEdit* edit = box.findChild<QLineEdit*>();
        if (masked != nullptr)
            *masked = edit->echoMode() == QLineEdit::Password;
        QTest::keyClicks(edit, password);
        // The script's own picture is taken before the action, with the box still empty; this one
        // shows it filled in. The file name is fixed, so a later use overwrites an earlier
        // picture.
        testing::SaveShot(box, QStringLiteral("dialog_password_typed.png"));
        static_cast<QDialog&>(box).accept();
    };
}

TEST(Dialogs, ParameterMenusOpenOnlyAfterTheLockPassword)
{
    DialogFixture f;
    // The lock is set explicitly, so the disabled menus below do not depend on the application's
    // starting state.
    f.app.ParameterLock = true;
    EXPECT_FALSE(f.MenuEnabled(CommandId::BasicParameters));

    bool masked = false;
    ModalScript wrong;
    // Button 1027 opens the lock password's box from inside the About box. The click blocks there,
    // and the second step answers the nested box while the first action is still running.
    wrong.Then("CAboutDlg", [](QWidget& about) { Child<QPushButton>(about, 1027).click(); }, "dialog_about.png")
        .Then("InputBox", TypePassword(QStringLiteral("12345678"), &masked), "dialog_password.png");
    f.Menu(CommandId::About);
    // The list of dialogs seen goes into the failure message and shows at which step the script
    // stopped.
    ASSERT_TRUE(wrong.Done()) << wrong.Seen().join(',').toStdString();
    EXPECT_TRUE(masked);
    EXPECT_TRUE(f.app.ParameterLock) << "a wrong password opens nothing";
    EXPECT_TRUE(f.prompter.Messages().empty()) << "and says nothing";
    EXPECT_TRUE(f.machine.State.MonitorOn.load());
    EXPECT_EQ(f.machine.State.Mode.load(), 0);
    EXPECT_FALSE(f.MenuEnabled(CommandId::XAxisParameters));

    // The first script still exists here but has no steps left, so its polling does nothing and
    // the two do not compete for the dialogs.
    ModalScript right;
    right.Then("CAboutDlg", [](QWidget& about) { Child<QPushButton>(about, 1027).click(); })
        .Then("InputBox", TypePassword(QString::fromLatin1(kLockPassword)));
    f.Menu(CommandId::About);
    ASSERT_TRUE(right.Done());
    EXPECT_FALSE(f.app.ParameterLock);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the About box closed";
    for (const CommandId command : {CommandId::BasicParameters, CommandId::InputParameters, CommandId::XAxisParameters,
                                    CommandId::YAxisParameters, CommandId::OutputParameters})
        EXPECT_TRUE(f.MenuEnabled(command)) << static_cast<int>(command);
}

TEST(Dialogs, AdvancedSettingsOpenForTheirPasswordAndWriteHighData)
{
    DialogFixture f;
    ModalScript script;
    // The lock password is tried on the advanced gate first. The next step expects the About box
    // again, so the script could not go on if that password had opened the settings.
    script.Then("CAboutDlg", [](QWidget& about) { Child<QPushButton>(about, 984).click(); })
        .Then("InputBox", TypePassword(QString::fromLatin1(kLockPassword)))  // not the advanced one
        .Then("CAboutDlg", [](QWidget& about) { Child<QPushButton>(about, 984).click(); })
        .Then("InputBox", TypePassword(QString::fromLatin1(kAdvancedPassword)))
        .Then("CHData",
              [](QWidget& dialog) {
                  QLineEdit& level = Child<QLineEdit>(dialog, 1149);
                  level.clear();
                  // Typed key by key because the change to capitals happens on input. The G is no
                  // hexadecimal digit: the field keeps 1A2G, but the stored mask is 0x1A2, the
                  // value of the digits before it.
                  QTest::keyClicks(&level, QStringLiteral("1a2g"));
                  EXPECT_EQ(level.text(), QStringLiteral("1A2G")) << "typed as capitals";
                  // Eight F digits set all 32 bits, which reads as -1 in the signed mask checked
                  // below.
                  Type(dialog, 1148, QStringLiteral("FFFFFFFF"));
                  Type(dialog, 1018, QStringLiteral("444.5"));
                  Ok(dialog);
              },
              "dialog_advanced_settings.png")
        .Then("CAboutDlg", [](QWidget& about) { static_cast<QDialog&>(about).accept(); });
    f.Menu(CommandId::About);
    ASSERT_TRUE(script.Done()) << script.Seen().join(',').toStdString();
    EXPECT_EQ(script.Seen().count(QStringLiteral("CHData")), 1) << "only the advanced password opened it";
    EXPECT_EQ(f.machine.Advanced.OutputLevelMask, 0x1A2);
    EXPECT_EQ(f.machine.Advanced.InputLevelMask, -1);
    // The file is scanned into a separate object and compared as a whole, so a field that was
    // changed in memory but not written would show up.
    AdvancedSettings onDisk;
    const auto text = ReadWholeFile(HighDataPath(f.root.Root()));
    ASSERT_TRUE(text);
    ScanHighData(*text, onDisk);
    EXPECT_EQ(onDisk, f.machine.Advanced);
    EXPECT_DOUBLE_EQ(onDisk.RangeX, 444.5);
}

TEST(Dialogs, BasicParametersStoreSpeedsInPulsesAndAskForARestart)
{
    DialogFixture f;
    f.app.ParameterLock = false;
    // Answers are used up in the order they are scripted, so these two lines must stay in the
    // order in which the questions appear.
    f.prompter.Script(MessageAnswer::Yes);  // restart: yes
    f.prompter.Script(MessageAnswer::No);   // the window's own close question: no
    // Cleared first, so that a request seen after the dialog must come from confirming it.
    f.machine.State.RedrawRequest = false;
    const double perMm = PulsesPerMm(f.machine.Params, kAxisX);
    ModalScript script;
    script.Then("CSetDataDlg",
                [&](QWidget& dialog) {
                    // The field shows the stored speed divided by the pulses per millimetre, and
                    // OK multiplies it back. At 100 pulses per millimetre, for example, a typed
                    // 250 would be stored as 25000.
                    EXPECT_EQ(Child<QLineEdit>(dialog, 1004).text().toStdString(),
                              Format("%g", f.machine.Params.MachiningSpeed / perMm));
                    EXPECT_FALSE(Child<QLineEdit>(dialog, 1019).isVisible()) << "minimum drill time hidden";
                    Type(dialog, 1004, QStringLiteral("250"));
                    Type(dialog, 1020, QStringLiteral("321"));
                    Ok(dialog);
                },
                "dialog_basic_parameters.png");
    f.Menu(CommandId::BasicParameters);
    ASSERT_TRUE(script.Done());
    // This has to be read before any more events run, because the view's tick takes the request
    // and clears it.
    EXPECT_TRUE(f.machine.State.RedrawRequest.load()) << "before the view's next tick takes it";
    testing::RunEventsFor(50);
    EXPECT_DOUBLE_EQ(f.machine.Params.MachiningSpeed, 250 * perMm);
    EXPECT_EQ(f.ParamsOnDisk(), f.machine.Params);
    EXPECT_EQ(f.ParamsOnDisk().DrillTimeMs, 321);
    // The list must match exactly, so an additional message or a different order fails as well.
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"如果修改了参数,请重新打开程序,否则加工会出错!", "是否需要关闭程序?"}))
        << "Yes leads to the window's own close question";
    EXPECT_TRUE(f.frame->isVisible());
}

TEST(Dialogs, YAxisDialogFollowsItsEnablingRulesAndKeepsTypedSpeedsOverALeadChange)
{
    DialogFixture f;
    f.app.ParameterLock = false;
    f.prompter.defaultAnswer = MessageAnswer::No;
    // The starting state separates the two enabling rules: homing is off while soft limits are on.
    // 2000 pulses per turn over a lead of 20 mm make 100 pulses per millimetre before the lead is
    // changed.
    f.machine.Params.YHomeEnabled = 0;
    f.machine.Params.YSoftLimitOn = 1;
    f.machine.Params.YPulsesPerRev = 2000;
    f.machine.Params.YScrewLead = 20;
    ModalScript script;
    script.Then("CAxisDlg",
                [](QWidget& dialog) {
                    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置Y轴参数"));
                    EXPECT_TRUE(Child<QLineEdit>(dialog, 1019).isReadOnly()) << "limits need homing";
                    EXPECT_FALSE(Child<QLineEdit>(dialog, 1020).isReadOnly()) << "Y slow-downs need soft limits only";
                    EXPECT_FALSE(Child<QCheckBox>(dialog, 985).isEnabled());
                    // Switching homing on with a click, as an operator would, must unlock the
                    // limit field and the dependent check box while the dialog is still open.
                    Child<QCheckBox>(dialog, 996).click();
                    EXPECT_FALSE(Child<QLineEdit>(dialog, 1019).isReadOnly());
                    EXPECT_TRUE(Child<QCheckBox>(dialog, 985).isEnabled());
                    Child<QRadioButton>(dialog, 1023).click();
                    EXPECT_FALSE(Child<QRadioButton>(dialog, 1022).isChecked());
                    // The speed is typed before the lead on purpose. With the lead at 10 mm the
                    // axis has 2000 / 10 = 200 pulses per millimetre, so the typed 200 must be
                    // stored as 200 * 200 = 40000. Converting with the old lead would give 20000.
                    Type(dialog, 1014, QStringLiteral("200"));
                    Type(dialog, 1016, QStringLiteral("10"));
                    Ok(dialog);
                },
                "dialog_axis_y.png");
    f.Menu(CommandId::YAxisParameters);
    ASSERT_TRUE(script.Done());
    EXPECT_DOUBLE_EQ(f.machine.Params.YManualSpeed, 40000);
    EXPECT_EQ(f.machine.Params.YHomeEnabled, 1);
    EXPECT_EQ(f.machine.Params.YPulseMode, 3);
    // Read from the simulated card and not from the parameters, so this proves the mode was sent
    // on.
    EXPECT_EQ(f.card.OutMode(kAxisY), 3) << "the card is set up at OK";
    EXPECT_EQ(f.ParamsOnDisk(), f.machine.Params);

    // Both axes use the same object name, so the window title is what tells which axis was opened.
    ModalScript x;
    x.Then("CAxisDlg", [](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置X轴参数"));
        Cancel(dialog);
    }, "dialog_axis_x.png");
    f.Menu(CommandId::XAxisParameters);
    ASSERT_TRUE(x.Done());
}

TEST(Dialogs, PartInformationSavesTheCountersAndClearsTheTime)
{
    DialogFixture f;
    // A time other than zero, so that the zero read back below can only come from clearing it.
    f.machine.State.TotalTimeMs = 5000;
    ModalScript script;
    script.Then("CPortDlg",
                [](QWidget& dialog) {
                    Type(dialog, 1015, QStringLiteral("30"));
                    Type(dialog, 1016, QStringLiteral("4"));
                    // Between them, these two check boxes turn the part limit on and clear the
                    // total time.
                    Child<QCheckBox>(dialog, 996).setChecked(true);
                    Child<QCheckBox>(dialog, 995).setChecked(true);
                    Ok(dialog);
                },
                "dialog_part_information.png");
    f.Menu(CommandId::PartInformation);
    ASSERT_TRUE(script.Done());
    // The values are read back from the counter store and not from the machine's state, so they
    // show what was saved.
    CounterValues stored;
    ASSERT_TRUE(ReadCounterValues(f.counters, stored));
    EXPECT_EQ(stored.PartsTarget, 30u);
    EXPECT_EQ(stored.PartsDone, 4u);
    EXPECT_EQ(stored.PartLimitOn, 1u);
    EXPECT_EQ(stored.TotalTimeMs, 0u);
}

TEST(Dialogs, IoDiagnosisSwitchesAnOutputThatStaysOnAfterClosing)
{
    DialogFixture f;
    // The pause lasts only while the dialog is open, so the action notes it from inside and the
    // test checks it afterwards.
    bool monitorPaused = false;
    ModalScript script;
    script.Then("CExamin",
                [&](QWidget& dialog) {
                    monitorPaused = !f.machine.State.MonitorOn.load();
                    // Output n sits at bit n - 1, so O05 is bit 4, or 0x10. Both the card's port
                    // and the state's output image must still carry it after the dialog has
                    // closed.
                    Child<QCheckBox>(dialog, 1040).click();  // O05
                    Ok(dialog);
                },
                "dialog_io_diagnosis.png");
    f.Menu(CommandId::IoDiagnostics);
    ASSERT_TRUE(script.Done());
    EXPECT_TRUE(monitorPaused);
    EXPECT_TRUE(f.machine.State.MonitorOn.load());
    EXPECT_NE(f.card.OutputPorts() & 0x10u, 0u);
    EXPECT_NE(f.machine.State.OutputImage.load() & 0x10u, 0u);

    ModalScript words;
    words.Then("CExaminStsDlg", [](QWidget& dialog) {
        // The action runs events itself, to give the open dialog time to fill its fields. For the
        // same reason the picture is taken here and not by the script, which would take it as soon
        // as the dialog is seen.
        testing::RunEventsFor(120);
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("StatusWord0"))->text().size(), 8);
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("StatusWord2"))->text().isEmpty());
        testing::SaveShot(dialog, QStringLiteral("dialog_status_words.png"));
        Cancel(dialog);
    });
    f.Menu(CommandId::AxisDiagnostics);
    ASSERT_TRUE(words.Done());
    // Monitoring must also be on again after a dialog that was cancelled.
    EXPECT_TRUE(f.machine.State.MonitorOn.load());
}

TEST(Dialogs, InputSettingsPortBoxRefusesOutOfRangeAndOkSaves)
{
    DialogFixture f;
    f.app.ParameterLock = false;
    ModalScript script;
    script.Then("CIODlg",
                [](QWidget& dialog) {
                    auto& list = Child<QTableWidget>(dialog, 1126);
                    EXPECT_EQ(list.rowCount(), 37);
                    list.selectRow(8);
                    // Emitting the signal stands in for a double click. The port box opens inside
                    // this call and the script's second step answers it, so the lines below
                    // already see the new port.
                    emit list.cellDoubleClicked(8, 0);
                    EXPECT_EQ(list.item(8, 2)->text(), QStringLiteral("输入31"));
                    // Input 31 is bit 30, and 1 << 30 is 0x40000000. The same value is expected in
                    // InputMask[8], the entry with the row's index.
                    EXPECT_EQ(list.item(8, 4)->text(), QStringLiteral("0x40000000"));
                    Ok(dialog);
                },
                "dialog_input_settings.png")
        .Then("CSetIOValueDlg",
              [](QWidget& box) {
                  EXPECT_EQ(box.windowTitle(), QStringLiteral("设置\"启动\"端口值"));
                  // 33 is the first number above the accepted range of 0 to 32. The refusal goes
                  // to the recording prompter and opens no further window, so the action can carry
                  // on at once.
                  box.findChild<QLineEdit*>(QStringLiteral("PortEdit"))->setText(QStringLiteral("33"));
                  Ok(box);
                  EXPECT_TRUE(box.isVisible()) << "the range message keeps the box open";
                  box.findChild<QLineEdit*>(QStringLiteral("PortEdit"))->setText(QStringLiteral("31"));
                  Ok(box);
              },
              "dialog_port_box.png");
    f.Menu(CommandId::InputParameters);
    ASSERT_TRUE(script.Done()) << script.Seen().join(',').toStdString();
    // Exactly one message: 33 was refused and 31 was accepted silently.
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"端口值必须为0~32的数"});
    EXPECT_EQ(f.machine.Params.InputMask[8], 0x40000000);
    EXPECT_EQ(f.ParamsOnDisk().InputMask[8], 0x40000000);
}

TEST(Dialogs, OutputMeaningsRebuildTheMasks)
{
    DialogFixture f;
    f.app.ParameterLock = false;
    ModalScript script;
    script.Then("CSetOptDataDlg",
                [](QWidget& dialog) {
                    auto& first = Child<QComboBox>(dialog, 1130);
                    EXPECT_EQ(first.count(), 16);
                    EXPECT_EQ(first.itemText(15), QStringLiteral("16无"));
                    // Controls 1130 to 1145 stand for outputs 1 to 16, and the chosen index is the
                    // entry of OutputMask that receives the output's bit. Output 16 with index 9
                    // therefore sets bit 15, 0x8000, in OutputMask[9].
                    Child<QComboBox>(dialog, 1145).setCurrentIndex(9);  // output 16: fast down
                    Child<QComboBox>(dialog, 1130).setCurrentIndex(-1);  // output 1: no meaning
                    Ok(dialog);
                },
                "dialog_output_meanings.png");
    f.Menu(CommandId::OutputParameters);
    ASSERT_TRUE(script.Done());
    const MachineParams& p = f.machine.Params;
    EXPECT_NE(p.OutputMask[9] & 0x8000, 0);
    // Output 1 is bit 0. The whole array is searched because a mask rebuilt without first dropping
    // the old assignment would keep the bit in some other entry.
    for (const std::int32_t mask : p.OutputMask)
        EXPECT_EQ(mask & 0x1, 0) << "output 1 in no entry";
    EXPECT_EQ(f.ParamsOnDisk().OutputMask, p.OutputMask);
}

TEST(Dialogs, ZeroPointUnderAutomaticPositioningSetsTheWorkOrigin)
{
    DialogFixture f;
    MachineParams& p = f.machine.Params;
    // 2000 pulses per turn over a lead of 20 mm give 100 pulses per millimetre on both axes, the
    // factor behind the expected origins below.
    p.XPulsesPerRev = p.YPulsesPerRev = 2000;
    p.XScrewLead = p.YScrewLead = 20;
    p.XHomeEnabled = p.YHomeEnabled = 1;
    p.MachineKind = 1;
    p.LoadPointX = 5000;
    p.LoadPointOn = 1;
    p.CentreDistX1 = 800;
    p.CentreDistY1 = 500;
    p.CentreDistUseSet2 = 0;
    f.machine.State.HomedX = true;
    f.machine.State.HomedY = true;
    ModalScript script;
    script.Then("CPunchDlg",
                [](QWidget& dialog) {
                    EXPECT_FALSE(Child<QLineEdit>(dialog, 1096).isEnabled()) << "manual positioning";
                    // Choosing automatic positioning enables the centre distances, which start
                    // from the first set, 800, as CentreDistUseSet2 is 0.
                    Child<QRadioButton>(dialog, 1113).click();
                    EXPECT_TRUE(Child<QLineEdit>(dialog, 1096).isEnabled());
                    EXPECT_EQ(Child<QLineEdit>(dialog, 1096).text(), QStringLiteral("800"));
                    Type(dialog, 1098, QStringLiteral("600"));
                    Type(dialog, 1099, QStringLiteral("400"));
                    Child<QCheckBox>(dialog, 993).setChecked(true);
                    testing::SaveShot(dialog, QStringLiteral("dialog_zero_point.png"));
                    // The first OK is meant to be refused: it raises the one message expected
                    // below and leaves the dialog open.
                    Ok(dialog);
                    EXPECT_TRUE(dialog.isVisible()) << "the distances are not confirmed yet";
                    // Confirming also locks the distance field, so the confirmed value can no
                    // longer be edited by accident.
                    Child<QCheckBox>(dialog, 995).click();
                    EXPECT_TRUE(Child<QLineEdit>(dialog, 1096).isReadOnly());
                    Ok(dialog);
                });
    f.Menu(CommandId::ZeroPointParameters);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"如果钻孔中心距离正确,请选中确认!"});
    // The numbers fit centre distance minus plate size, in pulses, plus the load point: (800 -
    // 600) * 100 + 5000 = 25000 for X, and (500 - 400) * 100 = 10000 for Y.
    EXPECT_EQ(f.machine.State.WorkOriginX.load(), 25000);
    EXPECT_EQ(f.machine.State.WorkOriginY.load(), 10000);
    EXPECT_DOUBLE_EQ(f.doc.Values.PlateSizeX, 600);
    EXPECT_TRUE(f.doc.FitViewRequest);
    const MachineParams onDisk = f.ParamsOnDisk();
    EXPECT_EQ(onDisk.PositioningMode, 1);
    EXPECT_EQ(onDisk.CentreDistConfirmed, 1);
    EXPECT_DOUBLE_EQ(onDisk.CentreDistX, 800);
}

} // namespace
} // namespace vantor
