// The program view's pictures under the offscreen platform: pixels of the plate, the holes by
// their progress, the marker's ring, and what one timer tick draws and presents.
#include "app/view_drawing.h"
#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "language/compiled_program.h"
#include "language/program_values.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "platform/posix/steady_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/simulated_card.h"
#include "sim/standard_machine.h"
#include "ui/image_canvas.h"
#include "ui/mardek_view.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace vantor {
namespace {

constexpr QRgb kPlate = qRgb(180, 195, 210);
constexpr QRgb kGray = qRgb(128, 128, 128);

// Sets the alpha byte to opaque, so the result compares equal to a qRgb() value whatever the image
// keeps there.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

// The first colour below (x, y) that differs from the colour there: a shape's outline.
QRgb EdgeBelow(const QImage& image, int x, int y)
{
    // If no other colour follows down to the bottom edge, the starting colour is returned, so a
    // test that expects a different outline fails.
    const QRgb inside = At(image, x, y);
    for (int row = y + 1; row < image.height(); ++row)
        if (At(image, x, row) != inside)
            return At(image, x, row);
    return inside;
}

// A 400 × 300 view at scale 10 with the drawing origin at the client centre (200, 150); holes
// of 2 mm radius (200 units, 20 pixels) at 100 pulses per millimetre.
struct ViewFixture {
    ViewFixture()
    {
        machine.Params = standard.params;
        // 2000 pulses over a 20 mm lead make 100 units per millimetre. At scale 10 a point (X, Y)
        // then lands on pixel (200 + X / 10, 150 - Y / 10).
        machine.Params.XPulsesPerRev = machine.Params.YPulsesPerRev = 2000;
        machine.Params.XScrewLead = machine.Params.YScrewLead = 20;
        machine.Advanced = standard.advanced;
        CTArray round;
        round.Radius = 2;
        tools.push_back(round);
        view.resize(400, 300);
        view.Navigation().ZoomScale = 10;
        view.Navigation().PanX = 0;
        view.Navigation().PanY = 0;
    }
    // Appends a drilling step at a position in pulses. The mark decides its look: 0 is pending and
    // 2 is drilled.
    void Hole(std::int32_t x, std::int32_t y, std::int8_t mark)
    {
        CPunchPoint step;
        step.X = x;
        step.Y = y;
        step.Drill = 1;
        step.DoneMark = mark;
        program.Append(step);
    }
    // Draws the complete picture straight into an image, without the widget's timer or buffers.
    // Plate, holes and navigation are read at the moment of the call, so a test sets them
    // beforehand.
    QImage Draw()
    {
        QImage image(400, 300, QImage::Format_RGB32);
        ImageCanvas canvas(image);
        ProgramDrawing drawing;
        drawing.FullDrawing({view.Navigation(), 400, 300, machine.Params, machine.Advanced, program.Steps(), tools,
                             PlateView{values.PlateSizeX, values.PlateSizeY, view.ShowPlate, 0}},
                            canvas);
        return image;
    }

    StandardMachine standard = MakeStandardMachine();
    SimulatedCard card{standard.sim};
    SteadyClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine{card, clock, prompter, counters};
    CompiledProgram program;
    ToolTable tools;
    ProgramValues values;
    // The view clears this flag once it has fitted the picture, so it has to be declared before
    // the view and outlive it.
    bool fit = false;
    CMardekView view{machine, ViewSources{program, tools, values, fit}};
};

TEST(ProgramViewPicture, PlateAndHolesInTheirColours)
{
    ViewFixture f;
    f.values.PlateSizeX = 15;  // 1500 units: 150 pixels right and up from the origin
    f.values.PlateSizeY = 10;
    // Colours are sampled at y = 106 and not at the centre, because the path line between the two
    // holes runs along y = 100.
    f.Hole(500, 500, 0);   // pending: centre (250, 100)
    f.Hole(1000, 500, 2);  // drilled: centre (300, 100)
    const QImage image = f.Draw();
    EXPECT_EQ(At(image, 390, 290), qRgb(0, 0, 0)) << "background";
    EXPECT_EQ(At(image, 330, 60), kPlate) << "inside the plate";
    EXPECT_EQ(At(image, 150, 200), qRgb(0, 0, 0)) << "left of and below the plate's origin";
    EXPECT_EQ(At(image, 250, 106), kGray) << "pending hole's fill";
    EXPECT_EQ(EdgeBelow(image, 250, 106), qRgb(0, 0, 255)) << "pending hole's outline";
    EXPECT_EQ(At(image, 300, 106), qRgb(0, 0, 0)) << "drilled hole on the plate";
    // 25 pixels below the centre, outside the radius of 20.
    EXPECT_EQ(At(image, 300, 125), kPlate) << "outside the drilled hole";
}

TEST(ProgramViewPicture, WithoutThePlateDrilledHolesAreYellowOnWhite)
{
    ViewFixture f;
    f.values.PlateSizeX = 15;
    f.values.PlateSizeY = 10;
    // Without the plate the same drilled hole changes from black to white with a yellow outline,
    // so the colours depend on this flag as well as on the mark.
    f.view.ShowPlate = false;
    f.Hole(1000, 500, 2);
    const QImage image = f.Draw();
    EXPECT_EQ(At(image, 300, 106), qRgb(255, 255, 255));
    EXPECT_EQ(EdgeBelow(image, 300, 106), qRgb(255, 255, 0));
    EXPECT_EQ(At(image, 330, 60), qRgb(0, 0, 0)) << "no plate drawn";
}

TEST(ProgramViewPicture, TinyHolesStillShowInTheirOutlineColour)
{
    ViewFixture f;
    // A radius of 200 units at scale 400 is half a pixel, too small for a separate fill and
    // outline. The second hole lies 40000 / 400 = 100 pixels to the right.
    f.view.Navigation().ZoomScale = 400;  // a 4 mm hole is one pixel
    f.Hole(0, 0, 0);
    f.Hole(40000, 0, 1);  // (300, 150)
    const QImage image = f.Draw();
    // The path line starts over the first hole and ends short of the second, as on the platform.
    EXPECT_EQ(At(image, 200, 150), qRgb(255, 255, 0));
    EXPECT_EQ(At(image, 300, 150), qRgb(0, 255, 0));
    EXPECT_EQ(At(image, 250, 150), qRgb(255, 255, 0)) << "the path line between them";
    EXPECT_EQ(At(image, 250, 152), qRgb(0, 0, 0));
}

TEST(ProgramViewPicture, MarkerIsAnInvertedDiscInAGrayRing)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(qRgb(180, 195, 210));
    DrawMarker(image, {50, 50});
    // Each channel is 255 minus the plate's: 255 - 180 = 75, 255 - 195 = 60 and 255 - 210 = 45.
    // The samples lie 6 pixels from the centre in the disc, 12 in the ring and 16 outside.
    EXPECT_EQ(At(image, 50, 50), qRgb(75, 60, 45)) << "the disc is inverted";
    EXPECT_EQ(At(image, 56, 50), qRgb(75, 60, 45));
    EXPECT_EQ(At(image, 62, 50), qRgb(150, 150, 150)) << "the ring";
    EXPECT_EQ(At(image, 50, 38), qRgb(150, 150, 150));
    EXPECT_EQ(At(image, 66, 50), qRgb(180, 195, 210)) << "outside is untouched";
}

TEST(ProgramViewTick, RedrawsOnRequestAndDrawsOneCompletedStepATick)
{
    ViewFixture f;
    f.values.PlateSizeX = 40;
    f.values.PlateSizeY = 30;
    f.Hole(-500, 0, 1);  // (150, 150)
    f.Hole(500, 0, 1);   // (250, 150)
    MachineState& s = f.machine.State;
    // Ticks are called directly on a view that is not shown, so the test decides exactly how many
    // have run. The first one draws the whole picture and takes the redraw request.
    f.view.Tick();
    EXPECT_FALSE(s.RedrawRequest.load());
    ASSERT_EQ(f.view.Background().size(), QSize(400, 300));
    // Sampled 4 pixels above the centre, to stay clear of the path line at y = 150.
    EXPECT_EQ(At(f.view.Background(), 150, 146), qRgb(255, 255, 255)) << "not yet run";
    // The marker at the program position (0, 0) is on the foreground only.
    EXPECT_NE(At(f.view.Foreground(), 200, 150), At(f.view.Background(), 200, 150));

    // The marks are set before the steps are queued, as the colour drawn for a step depends on its
    // mark.
    SetDoneMark(f.program[0], 2);
    SetDoneMark(f.program[1], 2);
    s.Drilled.Append(0);
    s.Drilled.Append(1);
    f.view.Tick();
    EXPECT_EQ(At(f.view.Background(), 150, 146), qRgb(0, 0, 0)) << "first step drawn";
    EXPECT_EQ(At(f.view.Background(), 250, 146), qRgb(255, 255, 255)) << "second waits a tick";
    // The background is one step ahead here: a completed step is drawn there first and reaches the
    // foreground when the picture is next presented.
    EXPECT_EQ(At(f.view.Foreground(), 150, 146), qRgb(255, 255, 255)) << "shown at the next presentation";
    f.view.Tick();
    EXPECT_EQ(At(f.view.Background(), 250, 146), qRgb(0, 0, 0));
    EXPECT_TRUE(s.Drilled.Empty());
    // The marker moves: the picture is presented again, with both holes.
    s.MachinePosX = 1000;
    f.view.Tick();
    EXPECT_EQ(At(f.view.Foreground(), 150, 146), qRgb(0, 0, 0));
}

TEST(ProgramViewTick, CommandsAndAcceleratorsAskForARedraw)
{
    ViewFixture f;
    // Uses up the view's initial redraw, so that the requests seen below come from the commands.
    f.view.Tick();
    MachineState& s = f.machine.State;
    EXPECT_TRUE(f.view.Execute(CommandId::ZoomUp));
    EXPECT_EQ(f.view.Navigation().ZoomScale, 10) << "no step at 10";
    // exchange(false) reads the request and clears it, which leaves a clean start for the next
    // command.
    EXPECT_TRUE(s.RedrawRequest.exchange(false)) << "a redraw all the same";
    EXPECT_TRUE(f.view.Execute(CommandId::Pan));
    EXPECT_FALSE(s.RedrawRequest.load()) << "a tool command draws nothing";
    // False means the command was not handled by the view.
    EXPECT_FALSE(f.view.Execute(CommandId::Preview));
    // Show all of an empty program at the origin: the 5 mm tool margins, 1000 units, over 380 pixels.
    EXPECT_TRUE(f.view.Execute(CommandId::ShowAll));
    // 1000 / 380 is 2.63, and the scale is the whole number 2.
    EXPECT_EQ(f.view.Navigation().ZoomScale, 2);
    EXPECT_EQ(f.view.Navigation().MouseTool, kNoMouseTool);
    EXPECT_TRUE(s.RedrawRequest.exchange(false));
    f.fit = true;
    // An arbitrary scale, so that the 2 below must come from the fit.
    f.view.Navigation().ZoomScale = 77;
    f.view.FitIfRequested();
    EXPECT_FALSE(f.fit);
    EXPECT_EQ(f.view.Navigation().ZoomScale, 2);
    QAction* zoomOut = f.view.findChild<QAction*>(QStringLiteral("Accelerator32861"));
    ASSERT_NE(zoomOut, nullptr);
    EXPECT_EQ(zoomOut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    zoomOut->trigger();
    // Zooming out adds 5 to the scale, 2 + 5 = 7: a larger scale means more units per pixel.
    EXPECT_EQ(f.view.Navigation().ZoomScale, 7);
}

// Delivers the event directly and synchronously, so the view need not be shown. `button` is the
// one that caused the event and `held` those still down, so a move has no button and a release no
// longer lists its own.
void Send(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A delta of 120 is one notch of an ordinary wheel; the sign gives the direction.
void Wheel(QWidget& widget, QPointF at, int delta)
{
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

TEST(ProgramViewInput, MiddleDragPansAndTheWheelZoomsOutsideARun)
{
    ViewFixture f;
    ViewNavigation& nav = f.view.Navigation();
    nav.ZoomScale = 100;
    Send(f.view, QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(nav.MouseTool, kPanTool);
    Send(f.view, QEvent::MouseMove, {130, 90}, Qt::NoButton, Qt::MiddleButton);
    // The pan follows the pointer pixel by pixel: from (100, 100) to (130, 90) is 30 right and 10
    // up.
    EXPECT_EQ(nav.PanX, 30);
    EXPECT_EQ(nav.PanY, -10);
    Send(f.view, QEvent::MouseButtonRelease, {130, 90}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(nav.MouseTool, kNoMouseTool);
    Wheel(f.view, {50, 50}, 120);
    // One notch forward zooms in by 5, from 100 to 95.
    EXPECT_EQ(nav.ZoomScale, 95);
    f.machine.State.Mode = 3;
    Wheel(f.view, {50, 50}, -120);
    EXPECT_EQ(nav.ZoomScale, 95) << "the wheel does nothing during a run";
    // The left button with the pan tool does not start a drag during a run either.
    nav.MouseTool = kPanTool;
    Send(f.view, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(nav.MouseDragging);
}

// The frame restarts the view's timer to keep its own tick in step; however often it asks, the
// view goes on drawing.
TEST(ProgramViewTick, RestartsOfTheTimerNeverKeepTheViewFromTicking)
{
    ViewFixture f;
    MachineState& s = f.machine.State;
    f.view.show();
    int restarts = 0;
    int redraws = 0;
    for (int i = 0; i < 60; ++i) {
        s.RedrawRequest = true;
        // Asked about every 3 ms, far more often than the 10 ms period. If each call really
        // restarted the timer, it would never run out and no redraw would be taken. The result
        // adds 1 for a restart and 0 for a refusal.
        restarts += f.view.RestartTimer();
        QTest::qWait(3);
        redraws += !s.RedrawRequest.load();
    }
    // About 18 ticks fit into the loop, so the low bound leaves room for a slow computer.
    EXPECT_GT(redraws, 5) << "a 10 ms timer in 180 ms";
    EXPECT_GT(restarts, 0);
    EXPECT_LT(restarts, 60) << "not before the timer ticked again";
}

TEST(ProgramViewTick, TimerPeriodFollowsTheRate)
{
    // The period is 1000 / rate in whole milliseconds, so 30 gives 33. Zero and negative rates
    // give 10, which also avoids a division by zero.
    EXPECT_EQ(CMardekView::PeriodForRate(100), 10);
    EXPECT_EQ(CMardekView::PeriodForRate(30), 33);
    EXPECT_EQ(CMardekView::PeriodForRate(0), 10);
    EXPECT_EQ(CMardekView::PeriodForRate(-4), 10);
}

} // namespace
} // namespace vantor
