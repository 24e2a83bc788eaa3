// The operator window on a real X server: start-up on a fresh data root, then a sample program
// drilled to the end on the simulated machine by pressing F4, with screenshots at the start, in
// the middle and at the end of the run, and the close.
#include "box_answerer.h"

#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "app/program_document.h"
#include "machine/machine_context.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/simulated_card.h"
#include "sim/standard_machine.h"
#include "tests/config/temp_data_root.h"
#include "ui/main_frame.h"
#include "ui/mode_toolbar.h"
#include "ui/mardek_view.h"
#include "ui/status_panel.h"
#include "ui/vantor_program.h"

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vantor {
namespace {

using testing::BoxAnswerer;
using testing::WaitUntil;

const std::filesystem::path kShots = VANTOR_SCREENSHOT_DIR;

void Screenshot(const char* name)
{
    std::filesystem::create_directories(kShots);
    QApplication::processEvents();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QString::fromStdString((kShots / name).string())));
}

// The answers an operator gives: machine without homing, do not reopen, close when asked.
int OperatorAnswer(const QString& text)
{
    if (text == QStringLiteral("没有回机械零点,是否正常加工?") || text == QStringLiteral("是否需要关闭程序?"))
        return QMessageBox::Yes;
    if (text == QStringLiteral("是否打开上一次加工的零件图形"))
        return QMessageBox::No;
    return 0;
}

// Pixels of exactly one colour in a picture of the program view.
int PixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu))
                ++count;
    return count;
}

// Holes not yet drilled have a blue outline on the plate; drilled ones are black.
constexpr QRgb kOutlineNotDrilled = qRgb(0, 0, 255);
constexpr QRgb kPlate = qRgb(180, 195, 210);

void PressKey(QWidget& view, Qt::Key key)
{
    QTest::keyPress(&view, key);
    QTest::keyRelease(&view, key);
}

void CloseAndExit(VantorProgram& program, BoxAnswerer& answers)
{
    program.Frame()->close();
    ASSERT_TRUE(WaitUntil([&] { return !program.Frame()->isVisible(); }, 10000));
    EXPECT_TRUE(answers.SawText(QStringLiteral("是否需要关闭程序?")));
    program.Exit();
}

TEST(WindowOnXvfb, FreshDataRootStartsWithDefaultParametersAndCloses)
{
    TempDataRoot root;
    ::setenv("VANTOR_DATA_ROOT", root.Root().c_str(), 1);
    BoxAnswerer answers(OperatorAnswer);
    VantorProgram program({CardChoice::Simulated, ""});
    ASSERT_TRUE(program.Start());

    EXPECT_TRUE(answers.SawText(QString::fromUtf8(kParamsFileMissing)));
    EXPECT_TRUE(std::filesystem::exists(SysDataPath(root.Root())));
    EXPECT_EQ(answers.CoversClicked(), 1);
    ASSERT_TRUE(WaitUntil([&] { return program.Frame()->isVisible(); }, 5000));
    EXPECT_EQ(program.Frame()->windowTitle(), QStringLiteral("Untitled - Vantor2010"));
    EXPECT_TRUE(program.Frame()->isMaximized());
    Screenshot("window-fresh-start.png");
    // The operation menu, open.
    QMenu* operation = program.Frame()->menuBar()->actions().at(2)->menu();
    operation->popup(program.Frame()->menuBar()->actionGeometry(program.Frame()->menuBar()->actions().at(2)).bottomLeft());
    ASSERT_TRUE(WaitUntil([&] { return operation->isVisible(); }, 2000));
    testing::RunEventsFor(200);
    Screenshot("window-operation-menu.png");
    operation->close();

    // A second copy is refused and leaves the first one's machine alone.
    const std::uint32_t outputs = program.Simulator()->OutputPorts();
    {
        VantorProgram second({CardChoice::Simulated, ""});
        EXPECT_FALSE(second.Start());
        second.Exit();
    }
    EXPECT_TRUE(answers.SawText(QStringLiteral("已经有一个Vantor程序正在运行,不能同时运行两个")));
    EXPECT_EQ(program.Simulator()->OutputPorts(), outputs);
    CloseAndExit(program, answers);
}

TEST(WindowOnXvfb, WithoutACardTheMessageIsShownAndTheWindowStillOpens)
{
    TempDataRoot root;
    ::setenv("VANTOR_DATA_ROOT", root.Root().c_str(), 1);
    BoxAnswerer answers(OperatorAnswer);
    VantorProgram program({CardChoice::None, ""});
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(answers.SawText(QStringLiteral("控制卡初始化错误!,请正确安装卡驱动")));
    EXPECT_EQ(program.Simulator(), nullptr);
    EXPECT_EQ(program.Frame()->SimulatorDock(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return program.Frame()->isVisible(); }, 5000));
    CloseAndExit(program, answers);
}

TEST(WindowOnXvfb, ACardPluginIsChosenByItsPathAfterPlugin)
{
    const std::optional<ProgramOptions> options =
        ParseProgramOptions({"--card", "plugin:/opt/cards/libmycard.so", "part.cnc"});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->Card, CardChoice::Plugin);
    EXPECT_EQ(options->CardPlugin, "/opt/cards/libmycard.so");
    EXPECT_EQ(options->File, "part.cnc");
    EXPECT_FALSE(ParseProgramOptions({"--card", "plugin:"}).has_value()) << "a plugin needs its file";
    EXPECT_FALSE(ParseProgramOptions({"--card", "plugins:/x.so"}).has_value());
}

// The simulated machine loaded as a plugin is a ready card; a plugin that cannot be loaded ends
// where no card does: the message, and the window all the same.
TEST(WindowOnXvfb, ACardPluginIsFittedOrRefusedLikeACard)
{
    const struct {
        const char* path;
        bool ready;
    } cases[] = {{VANTOR_SIM_PLUGIN, true}, {"/nonexistent/libcard.so", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TempDataRoot root;
        ::setenv("VANTOR_DATA_ROOT", root.Root().c_str(), 1);
        BoxAnswerer answers(OperatorAnswer);
        VantorProgram program({CardChoice::Plugin, "", c.path});
        ASSERT_TRUE(program.Start());
        EXPECT_EQ(answers.SawText(QStringLiteral("控制卡初始化错误!,请正确安装卡驱动")), !c.ready);
        EXPECT_EQ(program.Simulator(), nullptr);
        ASSERT_TRUE(WaitUntil([&] { return program.Frame()->isVisible(); }, 5000));
        if (c.ready) {
            // The plugin's machine answers through the program's card: both axes stand at zero
            // on their origin switches.
            EXPECT_EQ(program.Machine().MotionCard.GetAxisStatus(1) & Card::kOrigin, Card::kOrigin);
        }
        CloseAndExit(program, answers);
    }
}

// Holes the preview has passed: a yellow outline around the stock gray fill.
constexpr QRgb kOutlinePassed = qRgb(255, 255, 0);

TEST(WindowOnXvfb, F2PreviewsTheSampleAndColoursThePassedHoles)
{
    TempDataRoot root;
    ::setenv("VANTOR_DATA_ROOT", root.Root().c_str(), 1);
    const std::string sample = root.Root() + "/panel.cnc";
    std::filesystem::copy_file(std::string(VANTOR_SOURCE_DIR) + "/examples/panel.cnc", sample);
    BoxAnswerer answers(OperatorAnswer);
    VantorProgram program({CardChoice::Simulated, sample});
    ASSERT_TRUE(program.Start());
    MainFrame& frame = *program.Frame();
    MachineState& state = program.Machine().State;
    ASSERT_TRUE(WaitUntil([&] { return frame.isVisible() && frame.Panel().Text(PanelControl::Holes) == "0/21"; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(PixelsOf(frame.View().Foreground(), kOutlinePassed), 0);

    PressKey(frame.View(), Qt::Key_F2);
    ASSERT_TRUE(WaitUntil([&] { return state.PreviewRunning.load(); }, 2000));
    bool midShot = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!midShot && PixelsOf(frame.View().Foreground(), kOutlinePassed) > 8 * 10) {
                midShot = true;
                Screenshot("window-mid-preview.png");
            }
            return !state.PreviewRunning.load();
        },
        60000));
    EXPECT_TRUE(midShot);
    QTest::qWait(500);
    Screenshot("window-after-preview.png");
    // Every hole passed, none left in its not-run blue; the machine never moved.
    EXPECT_EQ(PixelsOf(frame.View().Foreground(), kOutlineNotDrilled), 0);
    EXPECT_GT(PixelsOf(frame.View().Foreground(), kOutlinePassed), 21 * 10);
    EXPECT_EQ(state.Mode.load(), 0);
    EXPECT_EQ(program.Simulator()->GetPos(1), 0);

    // The operator's keys: two zoom-in steps and a pan to the left, then show all again.
    ViewNavigation& nav = frame.View().Navigation();
    const ViewNavigation fitted = nav;
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame.View(), Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&frame.View(), Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&frame.View(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(nav.ZoomScale, ZoomInScale(ZoomInScale(fitted.ZoomScale)));
    QTest::qWait(300);
    Screenshot("window-zoomed.png");
    QTest::keyClick(&frame.View(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(nav.ZoomScale, fitted.ZoomScale);
    EXPECT_EQ(nav.PanX, fitted.PanX);
    EXPECT_EQ(nav.PanY, fitted.PanY);
    CloseAndExit(program, answers);
}

TEST(WindowOnXvfb, F4DrillsTheSampleToTheEndOnTheSimulatedMachine)
{
    TempDataRoot root;
    ::setenv("VANTOR_DATA_ROOT", root.Root().c_str(), 1);
    {
        // The workshop's machine, wired as the simulator is built.
        RecordingPrompter prompter;
        RecordingTerminator terminator;
        const DataFiles files{root.Root(), prompter, terminator};
        const StandardMachine workshop = MakeStandardMachine();
        ASSERT_TRUE(SaveMachineParams(workshop.params, files));
        ASSERT_TRUE(SaveAdvancedSettings(workshop.advanced, files));
    }
    const std::string sample = root.Root() + "/panel.cnc";
    std::filesystem::copy_file(std::string(VANTOR_SOURCE_DIR) + "/examples/panel.cnc", sample);

    BoxAnswerer answers(OperatorAnswer);
    bool boxShot = false;
    answers.OnBox([&](const QString& text) {
        if (!boxShot && text == QStringLiteral("没有回机械零点,是否正常加工?")) {
            boxShot = true;
            Screenshot("window-question-box.png");
        }
    });
    VantorProgram program({CardChoice::Simulated, sample});
    ASSERT_TRUE(program.Start());
    MainFrame& frame = *program.Frame();
    MachineState& state = program.Machine().State;
    ASSERT_TRUE(WaitUntil([&] { return frame.isVisible() && frame.Panel().Text(PanelControl::Holes) == "0/21"; }, 5000));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("panel.cnc - Vantor2010"));
    QTest::qWait(300);
    Screenshot("window-start.png");
    // The sample's plate fills much of the view and every hole waits in blue.
    EXPECT_GT(PixelsOf(frame.View().Foreground(), kPlate), 10000);
    EXPECT_GT(PixelsOf(frame.View().Foreground(), kOutlineNotDrilled), 21 * 10);

    // F4 starts the run; a tool change stops it and F4 goes on, as the operator does.
    bool midShot = false;
    for (int leg = 0; leg < 5 && state.PartsDone.load() == 0; ++leg) {
        PressKey(frame.View(), Qt::Key_F4);
        ASSERT_TRUE(WaitUntil([&] { return state.AutoRun.load(); }, 5000)) << "leg " << leg;
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (!midShot && state.HolesDrilled.load() >= 10) {
                    midShot = true;
                    Screenshot("window-mid-run.png");
                }
                return !state.AutoRun.load() && !state.ExecutorBusy.load();
            },
            120000));
        QTest::qWait(100);
    }
    EXPECT_EQ(state.PartsDone.load(), 1u);
    EXPECT_TRUE(midShot);
    ASSERT_TRUE(WaitUntil([&] { return frame.Panel().Text(PanelControl::Holes) == "21/21"; }, 2000));
    EXPECT_EQ(frame.Panel().Text(PanelControl::Parts), "1");
    QTest::qWait(300);
    Screenshot("window-end.png");
    // Every hole of the drawing is drawn as drilled: no blue outline is left.
    EXPECT_EQ(PixelsOf(frame.View().Foreground(), kOutlineNotDrilled), 0);
    EXPECT_TRUE(answers.SawText(QStringLiteral("没有回机械零点,是否正常加工?")));

    // The manual panel with the simulated machine's panel beside the drawing.
    PressKey(frame.View(), Qt::Key_F8);
    ASSERT_TRUE(WaitUntil([&] { return frame.ModeBar().Form() == ModeToolbar::ManualContinuous; }, 2000));
    ASSERT_NE(frame.SimulatorDock(), nullptr);
    frame.SimulatorDock()->show();
    QTest::qWait(400);
    EXPECT_EQ(frame.Panel().Text(PanelControl::MoveMode), QStringLiteral("移动:200.000"));
    Screenshot("window-manual-panel.png");

    SimulatedCard& machine = *program.Simulator();
    CloseAndExit(program, answers);
    EXPECT_EQ(machine.OutputPorts(), 0u);
    EXPECT_EQ(machine.Velocity(1), 0.0);
    EXPECT_EQ(machine.Velocity(2), 0.0);
}

} // namespace
} // namespace vantor
