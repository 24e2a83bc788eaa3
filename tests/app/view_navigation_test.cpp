// Zoom steps, pan commands, the mouse tools, the wheel and show all of the program view.
#include "app/view_navigation.h"

#include "app/view_units.h"
#include "config/machine_params.h"
#include "language/compiled_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// ZoomScale counts drawing units per pixel, so zooming in lowers it and zooming out raises it.
// Going in, the step is 10 above 200 and 5 at 200 or less; going out, it is 5 below 200 and 10
// from 200 up. The value 200 itself therefore takes the small step inward, to 195, and the large
// one outward, to 210.
TEST(ViewZoom, StepsOfTheScale)
{
    struct Case {
        const char* name;
        int scale;
        ZoomDirection direction;
        int expected;
    };
    // The lower limit is tested on the scale before the step: 11 still drops to 6, while 10 and 5
    // stay put. Show all can leave a scale as low as 1, so zooming out has to work from below that
    // limit too: 1 + 5 = 6.
    const std::vector<Case> cases{
        {"in above 200 by ten", 205, ZoomDirection::In, 195},
        {"in at 195 by five", 195, ZoomDirection::In, 190},
        {"in at 200 by five", 200, ZoomDirection::In, 195},
        {"in at 11 by five", 11, ZoomDirection::In, 6},
        {"in at 10 no change", 10, ZoomDirection::In, 10},
        {"in at 5 no change", 5, ZoomDirection::In, 5},
        {"out below 200 by five", 195, ZoomDirection::Out, 200},
        {"out at 200 by ten", 200, ZoomDirection::Out, 210},
        {"out at 4990 to the end", 4990, ZoomDirection::Out, 5000},
        {"out at 5000 no change", 5000, ZoomDirection::Out, 5000},
        {"out from show all's 1", 1, ZoomDirection::Out, 6},
    };
    for (const Case& c : cases) {
        ViewNavigation nav;
        nav.ZoomScale = c.scale;
        ZoomStep(nav, c.direction, Rescale::Integer);
        EXPECT_EQ(nav.ZoomScale, c.expected) << c.name;
    }
}

// The step size is chosen anew from the current scale at each call. 205 - 10 = 195 is no longer
// above 200, so the second step takes 5 and ends at 190; two steps of ten would give 185.
TEST(ViewZoom, TwoZoomInStepsFrom205)
{
    ViewNavigation nav;
    nav.ZoomScale = 205;
    ZoomStep(nav, ZoomDirection::In, Rescale::Integer);
    ZoomStep(nav, ZoomDirection::In, Rescale::Integer);
    EXPECT_EQ(nav.ZoomScale, 190);
}

// The offsets are pixels, so a step multiplies them by old scale / new scale to keep them standing
// for the same distance in the drawing. The fraction is cut off toward zero for both signs: 100 *
// 200 / 210 = 95.2 gives 95, and -205 * 205 / 195 = -215.5 gives -215.
TEST(ViewZoom, OffsetsAreRescaledTowardZero)
{
    struct Case {
        const char* name;
        int scale, panX, panY;
        ZoomDirection direction;
        Rescale rescale;
        int panXAfter, panYAfter;
    };
    // The first two rows differ only in the Rescale mode and expect equal offsets, so both modes
    // must truncate alike. Integer arithmetic has to multiply before it divides, because 200 / 210
    // on its own is 0. The last row shows that a step refused at the limit leaves the offsets
    // alone.
    const std::vector<Case> cases{
        {"in, integers", 205, 195, -205, ZoomDirection::In, Rescale::Integer, 205, -215},
        {"in, doubles", 205, 195, -205, ZoomDirection::In, Rescale::Double, 205, -215},
        {"out truncates positive down", 200, 100, 7, ZoomDirection::Out, Rescale::Integer, 95, 6},
        {"out truncates negative up", 200, -100, -7, ZoomDirection::Out, Rescale::Double, -95, -6},
        {"no step keeps the offsets", 10, 123, -45, ZoomDirection::In, Rescale::Integer, 123, -45},
    };
    for (const Case& c : cases) {
        ViewNavigation nav;
        nav.ZoomScale = c.scale;
        nav.PanX = c.panX;
        nav.PanY = c.panY;
        ZoomStep(nav, c.direction, c.rescale);
        EXPECT_EQ(nav.PanX, c.panXAfter) << c.name;
        EXPECT_EQ(nav.PanY, c.panYAfter) << c.name;
    }
}

// The zoom commands also rescale the pan, -300 * 200 / 195 = -307.7 giving -307, while the move
// commands shift one offset by 10 pixels and keep the scale. Choosing a tool changes only how
// later mouse moves are read, so the picture stays valid and no redraw is asked.
TEST(ViewCommands, EachCommandChangesItsValueAndAsksARedrawUnlessATool)
{
    struct Case {
        const char* name;
        CommandId command;
        int panX, panY, zoom, tool;
        bool shapes, drawing, redraw;
    };
    // From the initial state: zoom 200, pan (-300, 200), no tool, shapes and drawing on.
    const std::vector<Case> cases{
        {"zoom up", CommandId::ZoomUp, -307, 205, 195, 0, true, true, true},
        {"zoom down", CommandId::ZoomDown, -285, 190, 210, 0, true, true, true},
        {"move left", CommandId::MoveLeft, -310, 200, 200, 0, true, true, true},
        {"move right", CommandId::MoveRight, -290, 200, 200, 0, true, true, true},
        {"move up", CommandId::MoveUp, -300, 190, 200, 0, true, true, true},
        {"move down", CommandId::MoveDown, -300, 210, 200, 0, true, true, true},
        {"pan tool", CommandId::Pan, -300, 200, 200, 1, true, true, false},
        {"zoom tool", CommandId::Zoom, -300, 200, 200, 2, true, true, false},
        {"tool shapes", CommandId::ToolShapes, -300, 200, 200, 0, false, true, true},
        {"show nothing", CommandId::DrawingOnOff, -300, 200, 200, 0, true, false, true},
    };
    for (const Case& c : cases) {
        ViewNavigation nav;
        const std::optional<bool> redraw = NavigationCommand(nav, c.command);
        // An empty optional means that the command does not belong to navigation, as for Preview
        // below. That differs from false, which is a handled command that needs no redraw. The
        // assert has to stop the test before the dereference that follows.
        ASSERT_TRUE(redraw.has_value()) << c.name;
        EXPECT_EQ(*redraw, c.redraw) << c.name;
        EXPECT_EQ(nav.PanX, c.panX) << c.name;
        EXPECT_EQ(nav.PanY, c.panY) << c.name;
        EXPECT_EQ(nav.ZoomScale, c.zoom) << c.name;
        EXPECT_EQ(nav.MouseTool, c.tool) << c.name;
        EXPECT_EQ(nav.ShowToolShapes, c.shapes) << c.name;
        EXPECT_EQ(nav.ShowDrawing, c.drawing) << c.name;
    }
    ViewNavigation nav;
    EXPECT_FALSE(NavigationCommand(nav, CommandId::Preview).has_value());
}

// Choosing the other tool replaces the active one, and choosing the active tool again clears it.
// The steps share one nav, so each expectation depends on the commands before it.
TEST(ViewCommands, ToolCommandsToggleAndSwitchBetweenTools)
{
    ViewNavigation nav;
    NavigationCommand(nav, CommandId::Pan);
    EXPECT_EQ(nav.MouseTool, kPanTool);
    NavigationCommand(nav, CommandId::Zoom);
    EXPECT_EQ(nav.MouseTool, kZoomTool);
    NavigationCommand(nav, CommandId::Zoom);
    EXPECT_EQ(nav.MouseTool, kNoMouseTool);
    NavigationCommand(nav, CommandId::Pan);
    NavigationCommand(nav, CommandId::Pan);
    EXPECT_EQ(nav.MouseTool, kNoMouseTool);
}

// The check mark of DrawingOnOff is the inverse of ShowDrawing: it is set while the drawing is
// hidden. ToolShapes is checked along with ShowToolShapes, and with both flags off it is disabled
// as well.
TEST(ViewCommands, StatesFollowTheNavigation)
{
    ViewNavigation nav;
    nav.MouseTool = kZoomTool;
    EXPECT_EQ(NavigationCommandState(nav, CommandId::Pan)->Checked, false);
    EXPECT_EQ(NavigationCommandState(nav, CommandId::Zoom)->Checked, true);
    EXPECT_EQ(NavigationCommandState(nav, CommandId::ToolShapes)->Checked, true);
    EXPECT_EQ(NavigationCommandState(nav, CommandId::ToolShapes)->Enabled, true);
    EXPECT_EQ(NavigationCommandState(nav, CommandId::DrawingOnOff)->Checked, false);
    EXPECT_EQ(NavigationCommandState(nav, CommandId::ShowAll)->Enabled, true);
    nav.ShowDrawing = false;
    nav.ShowToolShapes = false;
    EXPECT_EQ(NavigationCommandState(nav, CommandId::ToolShapes)->Enabled, false);
    EXPECT_EQ(NavigationCommandState(nav, CommandId::ToolShapes)->Checked, false);
    EXPECT_EQ(NavigationCommandState(nav, CommandId::DrawingOnOff)->Checked, true);
    EXPECT_FALSE(NavigationCommandState(nav, CommandId::Preview).has_value());
}

// Without a kind the step is a drilling point, with Drill at 1. Passing a kind makes it an action
// step instead: Drill is 0 and Kind is set.
CPunchPoint Step(std::int32_t x, std::int32_t y, std::string_view kind = {})
{
    CPunchPoint step;
    step.X = x;
    step.Y = y;
    step.Drill = kind.empty() ? 1 : 0;
    if (!kind.empty())
        step.Kind = StepKind(kind);
    return step;
}

// 100 pulses per millimetre on X; Y at `yPulsesPerRev` over a 20 mm lead.
DrawingUnits Units(std::int32_t yPulsesPerRev = 2000)
{
    // Only the Y resolution varies. At 1000 pulses per revolution Y has 50 pulses per millimetre
    // against 100 on X, so one Y pulse spans two drawing units.
    MachineParams params;
    params.XPulsesPerRev = 2000;
    params.XScrewLead = 20;
    params.YPulsesPerRev = yPulsesPerRev;
    params.YScrewLead = 20;
    return DrawingUnits(params);
}

// With an empty program the bounds start at the current position, a shown plate adds its far
// corner, and the margin widens every side. The scale is the extent of the deciding axis over 95 %
// of the client size, truncated. The pan is the centre of the bounds over that truncated scale,
// with X negated: 25000 / 53 = 471.7 gives -471, and 15000 / 53 gives 283.
TEST(ViewShowAll, FitsBoundsWithTheExactArithmetic)
{
    struct Case {
        const char* name;
        std::int32_t yPulsesPerRev;
        std::vector<CPunchPoint> steps;
        // The rows fill this in order: current position X and Y, ShowPlate, plate size X and Y in
        // millimetres, margin in millimetres, client width and height in pixels. A margin of 5 is
        // 500 drawing units here.
        ShowAllInput input;
        int zoom, panX, panY;
    };
    const std::vector<Case> cases{
        // Bounds -500..50500 × -500..30500: X decides, 51000 ÷ 950.
        {"empty program, plate, X decides", 2000, {}, {0, 0, true, 500, 300, 5, 1000, 600}, 53, -471, 283},
        {"empty program, plate, Y decides", 2000, {}, {0, 0, true, 500, 300, 5, 1000, 300}, 108, -231, 138},
        // 5000 Y pulses at half resolution are 10000 drawing units.
        {"Y at half the X resolution", 1000, {Step(0, 0), Step(10000, 5000)}, {0, 0, false, 0, 0, 0, 500, 500}, 21,
         -238, 238},
        // The action step at -4000 widens the bounds to -4000..10000 although it is never drawn.
        {"a step with a Kind widens the bounds", 2000, {Step(0, 0), Step(-4000, 0, kKindClampClose), Step(10000, 0)},
         {0, 0, false, 0, 0, 0, 500, 500}, 29, -103, 0},
        {"a single point fits at scale 1", 2000, {Step(7, 7)}, {7, 7, false, 0, 0, 0, 800, 600}, 1, -7, 7},
        // Without ShowPlate the plate's corner is not fitted.
        {"plate size without ShowPlate", 2000, {}, {1000, 2000, false, 500, 300, 0, 800, 600}, 1, -1000, 2000},
        // The current position beyond the plate keeps its own corner.
        {"position beyond the plate", 2000, {}, {60000, 0, true, 500, 300, 0, 1000, 600}, 52, -1153, 288},
    };
    for (const Case& c : cases) {
        ViewNavigation nav;
        // A tool is active beforehand so that the last check proves a successful fit drops it.
        nav.MouseTool = kZoomTool;
        ASSERT_TRUE(ShowAll(nav, Units(c.yPulsesPerRev), c.steps, c.input)) << c.name;
        EXPECT_EQ(nav.ZoomScale, c.zoom) << c.name;
        EXPECT_EQ(nav.PanX, c.panX) << c.name;
        EXPECT_EQ(nav.PanY, c.panY) << c.name;
        EXPECT_EQ(nav.MouseTool, kNoMouseTool) << c.name;
    }
}

// A client without extent gives no usable scale, so ShowAll returns false before it touches
// anything. The expected numbers are the initial state, and the pan tool stays active, unlike
// after a successful fit.
TEST(ViewShowAll, AClientWithoutWidthOrHeightChangesNothing)
{
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 600}, {800, 0}, {0, 0}}) {
        ViewNavigation nav;
        nav.MouseTool = kPanTool;
        EXPECT_FALSE(ShowAll(nav, Units(), {}, {0, 0, true, 500, 300, 5, w, h}));
        EXPECT_EQ(nav.ZoomScale, 200);
        EXPECT_EQ(nav.PanX, -300);
        EXPECT_EQ(nav.PanY, 200);
        EXPECT_EQ(nav.MouseTool, kPanTool);
    }
}

// ViewMouse works on the nav it was given, so the effects are read from there. LeftDown remembers
// the pressed point, and a move adds its distance from the remembered point to the pan: -300 + 30
// = -270 and 200 - 20 = 180.
TEST(ViewMouse, PanDragMovesTheDrawingByExactlyThePointerMovement)
{
    ViewNavigation nav;
    ViewMouse mouse(nav);
    nav.MouseTool = kPanTool;
    EXPECT_EQ(mouse.LeftDown({100, 100}, false).Cursor, ViewCursor::Move);
    EXPECT_TRUE(nav.MouseDragging);
    const MouseOutcome moved = mouse.Move({130, 80}, true, false);
    EXPECT_TRUE(moved.Redraw);
    EXPECT_EQ(nav.PanX, -270);
    EXPECT_EQ(nav.PanY, 180);
    // Measured from the point remembered at the last move.
    mouse.Move({131, 90}, true, false);
    // 131 - 130 = 1 is added to -270. Measuring from the press at 100 again would count the first
    // move twice and give -239.
    EXPECT_EQ(nav.PanX, -269);
    EXPECT_EQ(nav.PanY, 190);
    mouse.LeftUp();
    EXPECT_FALSE(nav.MouseDragging);
    // The drag key is still reported as held, so it is the dragging flag cleared by LeftUp that
    // stops this move.
    EXPECT_FALSE(mouse.Move({200, 200}, true, false).Redraw);
    EXPECT_EQ(nav.PanX, -269);
}

// Each row after the first takes away one condition of a pan drag. A missing one must leave the
// pan at -300 and ask for no redraw; with all of them present, the 10 pixels to the right give
// -290.
TEST(ViewMouse, MovesActOnlyWithAToolADragAndADragKeyOutsideARun)
{
    struct Case {
        const char* name;
        int tool;
        bool pressFirst, dragKeys, runningAtMove;
        bool redraw;
    };
    const std::vector<Case> cases{
        {"pan drag", kPanTool, true, true, false, true},
        {"no drag key held", kPanTool, true, false, false, false},
        {"never pressed", kPanTool, false, true, false, false},
        {"no tool", kNoMouseTool, true, true, false, false},
        {"while running", kPanTool, true, true, true, false},
    };
    for (const Case& c : cases) {
        ViewNavigation nav;
        ViewMouse mouse(nav);
        nav.MouseTool = c.tool;
        if (c.pressFirst)
            mouse.LeftDown({10, 10}, false);
        const MouseOutcome outcome = mouse.Move({20, 30}, c.dragKeys, c.runningAtMove);
        EXPECT_EQ(outcome.Redraw, c.redraw) << c.name;
        EXPECT_EQ(nav.PanX, c.redraw ? -290 : -300) << c.name;
    }
}

// Pixel Y grows downward, so moving from 50 to 60 zooms in. The 10 pixels give a single step, with
// the same rescaled pan as the zoom commands. A sideways move keeps the scale yet still reports a
// redraw and the zoom cursor.
TEST(ViewMouse, ZoomDragStepsByVerticalDirectionOnly)
{
    struct Case {
        const char* name;
        PixelPosition to;
        int zoom, panX;
    };
    const std::vector<Case> cases{
        {"down zooms in", {50, 60}, 195, -307},
        {"up zooms out", {50, 40}, 210, -285},
        {"horizontal keeps the scale", {90, 50}, 200, -300},
    };
    for (const Case& c : cases) {
        ViewNavigation nav;
        ViewMouse mouse(nav);
        nav.MouseTool = kZoomTool;
        EXPECT_EQ(mouse.LeftDown({50, 50}, false).Cursor, ViewCursor::Zoom) << c.name;
        const MouseOutcome outcome = mouse.Move(c.to, true, false);
        EXPECT_TRUE(outcome.Redraw) << c.name;
        EXPECT_EQ(outcome.Cursor, ViewCursor::Zoom) << c.name;
        EXPECT_EQ(nav.ZoomScale, c.zoom) << c.name;
        EXPECT_EQ(nav.PanX, c.panX) << c.name;
    }
}

TEST(ViewMouse, LeftPressWithoutToolOrDuringARunDoesNotStartADrag)
{
    ViewNavigation nav;
    ViewMouse mouse(nav);
    // Set as if left over from an earlier drag, so the first press has to clear the flag and not
    // merely leave it unset.
    nav.MouseDragging = true;
    EXPECT_FALSE(mouse.LeftDown({1, 1}, false).Cursor.has_value());
    EXPECT_FALSE(nav.MouseDragging);
    nav.MouseTool = kPanTool;
    EXPECT_FALSE(mouse.LeftDown({1, 1}, true).Cursor.has_value());
    EXPECT_FALSE(nav.MouseDragging);
}

// Pressing the middle button replaces the active zoom tool by the pan tool. Releasing it ends with
// no tool at all; the zoom tool is not restored.
TEST(ViewMouse, MiddleButtonPansAtAnyTimeAndDropsEveryToolOnRelease)
{
    ViewNavigation nav;
    ViewMouse mouse(nav);
    nav.MouseTool = kZoomTool;
    // During a run the middle button still selects the pan tool, though moves do nothing then.
    EXPECT_EQ(mouse.MiddleDown({5, 5}).Cursor, ViewCursor::Move);
    EXPECT_EQ(nav.MouseTool, kPanTool);
    EXPECT_TRUE(nav.MouseDragging);
    EXPECT_FALSE(mouse.Move({50, 50}, true, true).Redraw);
    // The move ignored during the run did not become the remembered point. The distance still
    // counts from the press at (5, 5): 10 to the right and 20 down, giving -290 and 220.
    mouse.Move({15, 25}, true, false);
    EXPECT_EQ(nav.PanX, -290);
    EXPECT_EQ(nav.PanY, 220);
    mouse.MiddleUp();
    EXPECT_EQ(nav.MouseTool, kNoMouseTool);
    EXPECT_FALSE(nav.MouseDragging);
}

// The delta only has to exceed 20 in size; its sign picks the direction, and 21 and 120 both give
// one step. Ignored wheel events ask for no redraw.
TEST(ViewMouse, WheelStepsBeyondADeltaOf20InsideTheClient)
{
    struct Case {
        const char* name;
        int delta;
        bool inside, running;
        int zoom;
    };
    const std::vector<Case> cases{
        {"away from the user zooms in", 120, true, false, 195},
        {"towards the user zooms out", -120, true, false, 210},
        {"21 is enough", 21, true, false, 195},
        {"20 is not", 20, true, false, 200},
        {"-20 is not", -20, true, false, 200},
        {"outside the client", 120, false, false, 200},
        {"during a run", 120, true, true, 200},
    };
    for (const Case& c : cases) {
        ViewNavigation nav;
        ViewMouse mouse(nav);
        const MouseOutcome outcome = mouse.Wheel(c.delta, c.inside, c.running);
        EXPECT_EQ(nav.ZoomScale, c.zoom) << c.name;
        EXPECT_EQ(outcome.Redraw, c.zoom != 200) << c.name;
    }
}

} // namespace
} // namespace vantor
