// What the program view draws: plate, range frames, path lines, tool shapes and their colours,
// rulers and the marker's position, in client pixels.
#include "app/view_drawing.h"

#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "language/compiled_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vantor {
namespace {

// 100 pulses per millimetre on both axes unless a test says otherwise; an 800 × 600 client at
// scale 100 with the drawing origin in the client centre (400, 300).
struct Scene {
    // 2000 pulses per 20 mm turn make 100 drawing units per millimetre, and scale 100 puts 100
    // units on a pixel. One millimetre is therefore one pixel in most tests here, and a step at X
    // 1000 lies 10 pixels right of the origin.
    Scene()
    {
        params.XPulsesPerRev = 2000;
        params.XScrewLead = 20;
        params.YPulsesPerRev = 2000;
        params.YScrewLead = 20;
        nav.ZoomScale = 100;
        nav.PanX = 0;
        nav.PanY = 0;
        CTArray round;
        round.Radius = 1;  // 100 drawing units, one pixel at scale 100
        tools.push_back(round);
    }
    // Appends a step for tool 0 unless the caller changes it. A step given a kind is an action and
    // gets no hole. The reference points into the vector, so it must be used before the next Add,
    // which may move the steps.
    CPunchPoint& Add(std::int32_t x, std::int32_t y, std::int8_t mark = 1, std::string_view kind = {})
    {
        CPunchPoint step;
        step.X = x;
        step.Y = y;
        step.DoneMark = mark;
        step.Drill = kind.empty() ? 1 : 0;
        if (!kind.empty())
            step.Kind = StepKind(kind);
        steps.push_back(step);
        return steps.back();
    }
    // The scene refers to the fixture's params rather than a copy, which is how a test can see
    // LoadPointX changed after a drawing.
    DrawingScene Drawing() { return {nav, 800, 600, params, advanced, steps, tools, plate}; }
    // Starts a fresh list on each call, but the drawing member lives on, so the colours last
    // selected carry over from one call to the next.
    DisplayList Full()
    {
        DisplayList list;
        drawing.FullDrawing(Drawing(), list);
        return list;
    }

    MachineParams params;
    AdvancedSettings advanced;
    ViewNavigation nav;
    std::vector<CPunchPoint> steps;
    ToolTable tools;
    // The show flag is on but both sizes are zero, so by default no plate is drawn and the colours
    // are those without a plate.
    PlateView plate{0, 0, true, 0};
    ProgramDrawing drawing;
};

TEST(ViewColours, OutlineAndFillByDoneMarkWithAndWithoutThePlate)
{
    // A pair that none of the marks 0 to 3 produces, so getting it back for 4 and -1 proves that
    // unknown marks leave the colours alone.
    const ShapeColours previous{kRed, StockFill::Black};
    struct Case {
        std::int8_t mark;
        bool plate;
        ShapeColours expected;
    };
    const std::vector<Case> cases{
        {0, true, {kBlue, StockFill::Gray}},    {1, true, {kBlue, StockFill::White}},
        {2, true, {kBlack, StockFill::Black}},  {3, true, {kYellow, StockFill::Gray}},
        {0, false, {kGreen, StockFill::Gray}},  {1, false, {kGreen, StockFill::White}},
        {2, false, {kYellow, StockFill::White}}, {3, false, {kYellow, StockFill::Gray}},
        {4, true, previous},                    {-1, false, previous},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShapeColoursFor(c.mark, c.plate, previous), c.expected)
            << "mark " << int(c.mark) << (c.plate ? " with" : " without") << " plate";
}

TEST(ViewDrawing, EmptyProgramDrawsBackgroundPlateAndRulersOnly)
{
    Scene s;
    s.plate = {100, 50, true, 0};
    const DisplayList list = s.Full();
    ASSERT_FALSE(list.Ops().empty());
    ASSERT_TRUE(std::holds_alternative<drawn::Clear>(list.Ops().front()));
    EXPECT_EQ(std::get<drawn::Clear>(list.Ops().front()).Colour, kBlack);
    // 10000 × 5000 drawing units at scale 100 from the origin at (400, 300), Y upwards.
    const auto plates = list.All<drawn::FillRect>();
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0].Box, (PixelBox{400, 250, 500, 300}));
    EXPECT_EQ(plates[0].Colour, kPlateColour);
    EXPECT_TRUE(list.All<drawn::Line>().empty());
    EXPECT_TRUE(list.All<drawn::Ellipse>().empty());
    EXPECT_TRUE(list.All<drawn::DashedFrame>().empty());
    // Seven ticks along the top and five down the left side for an 800 × 600 client.
    EXPECT_EQ(list.All<drawn::RulerTick>().size(), 12u);
    EXPECT_EQ(list.All<drawn::RulerLabel>().size(), 12u);
}

TEST(ViewDrawing, ThePlateNeedsBothSizesAndShowPlate)
{
    // Each of these plates fails exactly one condition: no height, no width, or not to be shown.
    for (const PlateView& plate : {PlateView{100, 0, true, 0}, PlateView{0, 50, true, 0}, PlateView{100, 50, false, 0}}) {
        Scene s;
        s.plate = plate;
        EXPECT_TRUE(s.Full().All<drawn::FillRect>().empty());
    }
}

TEST(ViewDrawing, HolesAndPathLinesInStepOrderWithActionStepsSkipped)
{
    Scene s;
    s.plate = {100, 50, true, 0};
    s.Add(0, 0, 1);
    // Drawn, this step would sit at pixel 450. It gives neither a shape nor a corner in the path.
    s.Add(5000, 0, 0, kKindClampClose);
    s.Add(1000, 1000, 2);
    s.Add(2000, 0, 0).Drill = 0;  // a point without a hole still has its path line
    const DisplayList list = s.Full();
    const auto ellipses = list.All<drawn::Ellipse>();
    ASSERT_EQ(ellipses.size(), 2u);
    // The hole's radius is one pixel around (400, 300), hence 399 to 401 and 299 to 301.
    EXPECT_EQ(ellipses[0].Box, (PixelBox{399, 299, 401, 301}));
    EXPECT_EQ(ellipses[0].Colours, (ShapeColours{kBlue, StockFill::White}));
    // Y points up in the drawing and down in the client, so 1000 units up is pixel 290.
    EXPECT_EQ(ellipses[1].Box, (PixelBox{409, 289, 411, 291}));
    EXPECT_EQ(ellipses[1].Colours, (ShapeColours{kBlack, StockFill::Black}));
    // The line from the first step skips the action step; the first step's own line has no length.
    const auto lines = list.All<drawn::Line>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].From, (PixelPoint{400, 300}));
    EXPECT_EQ(lines[0].To, (PixelPoint{410, 290}));
    EXPECT_EQ(lines[0].Colour, kPathOnPlate);
    EXPECT_EQ(lines[1].From, (PixelPoint{410, 290}));
    EXPECT_EQ(lines[1].To, (PixelPoint{420, 300}));
    // Each line is drawn after the shape of its own step: shape, line, shape, line.
    std::vector<int> order;
    for (const DrawOp& op : list.Ops())
        if (std::holds_alternative<drawn::Ellipse>(op) || std::holds_alternative<drawn::Line>(op))
            order.push_back(static_cast<int>(op.index()));
    // Asks the variant itself for the index of each type, so the test does not depend on the order
    // in which DrawOp lists its alternatives.
    const int e = static_cast<int>(DrawOp(drawn::Ellipse{}).index());
    const int l = static_cast<int>(DrawOp(drawn::Line{}).index());
    EXPECT_EQ(order, (std::vector<int>{e, e, l, l})) << "the first line has no length";
}

TEST(ViewDrawing, PathStartsAtTheFirstStepWhateverItsKind)
{
    Scene s;
    // An action step between two points is passed over, but as the first step it sets where the
    // path begins: -3000 units is 30 pixels left of 400.
    s.Add(-3000, 0, 0, kKindOutputOn);
    s.Add(0, 0, 1);
    const auto lines = s.Full().All<drawn::Line>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].From, (PixelPoint{370, 300}));
    EXPECT_EQ(lines[0].To, (PixelPoint{400, 300}));
}

TEST(ViewDrawing, PlateSizeWithoutShowPlateGivesPlainColoursAndPurplePath)
{
    struct Case {
        const char* name;
        PlateView plate;
        Rgb path;
        Rgb outline;
    };
    // The two colours follow different conditions. The path colour needs only a plate size, while
    // the blue outline also needs the plate to be shown, so the middle case mixes kPathOnPlate
    // with green.
    const std::vector<Case> cases{
        {"plate shown", {100, 50, true, 0}, kPathOnPlate, kBlue},
        {"plate size, not shown", {100, 50, false, 0}, kPathOnPlate, kGreen},
        {"no plate size", {0, 0, true, 0}, kYellow, kGreen},
    };
    for (const Case& c : cases) {
        Scene s;
        s.plate = c.plate;
        s.Add(0, 0, 1);
        s.Add(1000, 0, 1);
        const DisplayList list = s.Full();
        ASSERT_EQ(list.All<drawn::Line>().size(), 1u) << c.name;
        EXPECT_EQ(list.All<drawn::Line>()[0].Colour, c.path) << c.name;
        EXPECT_EQ(list.All<drawn::Ellipse>()[0].Colours.Outline, c.outline) << c.name;
    }
}

TEST(ViewDrawing, WithoutToolShapesOnlyThePathIsDrawn)
{
    Scene s;
    s.nav.ShowToolShapes = false;
    s.Add(0, 0, 1);
    s.Add(1000, 0, 2);
    const DisplayList list = s.Full();
    EXPECT_TRUE(list.All<drawn::Ellipse>().empty());
    EXPECT_EQ(list.All<drawn::Line>().size(), 1u);
    DisplayList step;
    // Redrawing a single finished step obeys the same switch. Step 1 has a hole, so only
    // ShowToolShapes can keep the list empty.
    s.drawing.CompletedStep(s.Drawing(), 1, step);
    EXPECT_TRUE(step.Ops().empty());
}

TEST(ViewDrawing, ToolShapesRoundAndRectangularRotated)
{
    Scene s;
    // Ten units per pixel, so the round tool's 1 mm radius becomes 10 pixels and X 1000 lies 100
    // pixels from the origin.
    s.nav.ZoomScale = 10;
    CTArray rect;
    rect.m_MTye = kRectangularTool;
    rect.HalfU = 2;  // 200 units, 20 pixels
    rect.HalfV = 1;
    s.tools.push_back(rect);
    CTArray other;
    other.m_MTye = 5;
    s.tools.push_back(other);
    s.Add(0, 0, 1);
    // The reference is used up here, before the next Add can move the steps.
    CPunchPoint& turned = s.Add(1000, 0, 1);
    turned.Tool = 1;
    turned.ToolAngle = std::numbers::pi / 2;
    s.Add(2000, 0, 1).Tool = 2;   // an unknown shape draws nothing
    s.Add(3000, 0, 1).Tool = 7;   // a tool outside the table draws nothing
    const DisplayList list = s.Full();
    const auto ellipses = list.All<drawn::Ellipse>();
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].Box, (PixelBox{390, 290, 410, 310}));
    const auto quads = list.All<drawn::Quad>();
    ASSERT_EQ(quads.size(), 1u);
    // A quarter turn stands the 40 × 20 pixel rectangle upright around (500, 300).
    EXPECT_EQ(quads[0].Corners[0], (PixelPoint{510, 320}));
    // All four corners lie 10 pixels to the side of (500, 300) and 20 above or below it. Unturned,
    // it would be 20 to the side and 10 above or below. The order of the corners is checked too.
    EXPECT_EQ(quads[0].Corners[1], (PixelPoint{510, 280}));
    EXPECT_EQ(quads[0].Corners[2], (PixelPoint{490, 280}));
    EXPECT_EQ(quads[0].Corners[3], (PixelPoint{490, 320}));
}

TEST(ViewDrawing, OnlyWhatIsVisibleIsEmitted)
{
    Scene s;
    s.Add(0, 0, 1);
    s.Add(100000, 0, 1);   // 1000 pixels right of the origin, beyond the 800-pixel client
    s.Add(100000, 90000, 1);
    s.Add(0, 0, 1);        // back across the client: this line is visible
    const DisplayList list = s.Full();
    // The first and last steps share the origin and are both drawn. The two at X 100000 fall
    // outside the client and are left out.
    EXPECT_EQ(list.All<drawn::Ellipse>().size(), 2u);
    const auto lines = list.All<drawn::Line>();
    // Of the three segments, the middle one runs along x = 1400 and is dropped. The other two
    // cross the client and keep their full end points, such as (1400, -600), without being
    // clipped.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].To, (PixelPoint{1400, 300}));
    EXPECT_EQ(lines[1].From, (PixelPoint{1400, -600}));
}

TEST(ViewDrawing, RangeFramesAndTheUnusedLoadingPoint)
{
    struct Case {
        const char* name;
        std::int32_t loadPointOn, machineKind, loadPointX;
        std::int32_t loadPointXAfter;
    };
    const std::vector<Case> cases{
        {"table type clears it", 1, 0, 500, 0},
        {"loading point off clears it", 0, 1, 500, 0},
        {"gantry with loading point keeps it", 1, 1, 500, 500},
    };
    for (const Case& c : cases) {
        // A new scene for each case, since drawing may clear LoadPointX in the parameters.
        Scene s;
        s.plate = {100, 50, true, 2000};
        s.advanced.ShowRangeOnAutoPos = 1;
        s.advanced.RangeX = 30;
        s.advanced.RangeY = 20;
        s.params.PositioningMode = 1;
        s.params.CentreDistX = 80;
        s.params.LoadPointOn = c.loadPointOn;
        s.params.MachineKind = c.machineKind;
        s.params.LoadPointX = c.loadPointX;
        const auto frames = s.Full().All<drawn::DashedFrame>();
        // Read after the full drawing, which writes this field. The loading point survives only
        // when it is switched on and the machine kind is 1.
        EXPECT_EQ(s.params.LoadPointX, c.loadPointXAfter) << c.name;
        ASSERT_EQ(frames.size(), 2u) << c.name;
        // x from (100 - 80) mm = 2000 units, less the loading point, to 30 mm further; y from 50 mm
        // down to 30 mm.
        const int left = 400 + (2000 - c.loadPointXAfter) / 100;
        // With the loading point cleared the red frame starts at 400 + 2000 / 100 = 420. With 500
        // kept it starts at 415. Its opposite corner is 30 pixels right and 20 down, the two
        // ranges in millimetres.
        EXPECT_EQ(frames[0].Colour, kRed) << c.name;
        EXPECT_EQ(frames[0].Corners[0], (PixelPoint{left, 250})) << c.name;
        EXPECT_EQ(frames[0].Corners[2], (PixelPoint{left + 30, 270})) << c.name;
        EXPECT_EQ(frames[1].Colour, kGreen) << c.name;
        EXPECT_EQ(frames[1].Corners[0], (PixelPoint{left + 20, 250})) << c.name;
    }
}

TEST(ViewDrawing, RangeNeedsThePlateTheSettingAndAutomaticPositioning)
{
    struct Case {
        const char* name;
        PlateView plate;
        double showRange;
        std::int32_t positioning;
    };
    // Each case takes away one of the three conditions and keeps the other two.
    const std::vector<Case> cases{
        {"plate not shown", {100, 50, false, 0}, 1, 1},
        {"range not wanted", {100, 50, true, 0}, 0, 1},
        {"manual positioning", {100, 50, true, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        s.plate = c.plate;
        s.advanced.ShowRangeOnAutoPos = c.showRange;
        s.params.PositioningMode = c.positioning;
        s.params.LoadPointX = 500;
        EXPECT_TRUE(s.Full().All<drawn::DashedFrame>().empty()) << c.name;
        // Without range frames the loading point is left as it was, so the clearing belongs to
        // drawing the range and not to every redraw.
        EXPECT_EQ(s.params.LoadPointX, 500) << c.name;
    }
}

TEST(ViewDrawing, RulerLabelsAreTheMillimetresAtTheirTicks)
{
    ViewNavigation nav;  // scale 200, pan (-300, 200)
    MachineParams params;
    params.XPulsesPerRev = 2000;
    params.XScrewLead = 20;
    DisplayList list;
    DrawRulers(nav, DrawingUnits(params), 800, 600, list);
    const auto labels = list.All<drawn::RulerLabel>();
    ASSERT_EQ(labels.size(), 12u);
    std::vector<std::string> texts;
    for (const auto& label : labels)
        texts.push_back(label.Text);
    // With scale 200 the origin lies at (100, 500), and ticks 100 pixels apart are 20000 units or
    // 200 mm apart. The first seven labels run rightwards from 0 at x = 100. The last five run
    // down from y = 100, which is 400 pixels above the origin and so 800 mm.
    EXPECT_EQ(texts, (std::vector<std::string>{"0.0", "200.0", "400.0", "600.0", "800.0", "1000.0", "1200.0",
                                               "800.0", "600.0", "400.0", "200.0", "0.0"}));
    // Labels stand 10 pixels before their tick along the ruler: 90 for the tick at 100, on both
    // rulers.
    EXPECT_EQ(labels[0].Anchor, (PixelPoint{90, 15}));
    EXPECT_EQ(labels[7].Anchor, (PixelPoint{15, 90}));
    const auto ticks = list.All<drawn::RulerTick>();
    EXPECT_EQ(ticks[6].From, (PixelPoint{700, 0}));
    EXPECT_EQ(ticks[6].To, (PixelPoint{700, 10}));
    EXPECT_EQ(ticks[11].From, (PixelPoint{0, 500}));
    EXPECT_EQ(ticks[11].To, (PixelPoint{10, 500}));
}

TEST(ViewDrawing, MarkerPositionTruncatesTowardZero)
{
    struct Case {
        const char* name;
        std::int32_t yPulsesPerRev;
        std::int32_t x, y;
        PixelPoint expected;
    };
    // Scale 200, pan (-300, 200), 800 × 600: origin at (100, 500).
    const std::vector<Case> cases{
        {"origin", 2000, 0, 0, {100, 500}},
        {"negative x truncates up", 2000, -1099, 0, {95, 500}},
        {"positive y goes up", 2000, 0, 10000, {100, 450}},
        {"y at half resolution counts double", 1000, 0, 10000, {100, 400}},
        {"y truncates toward zero", 2000, 0, 150, {100, 499}},
    };
    // The truncated part is the offset from the client centre, pan included. For x, -1099 / 200 -
    // 300 = -305.495 becomes -305, and 400 - 305 = 95. For y, 200 - 150 / 200 = 199.25 becomes
    // 199, and 300 + 199 = 499. At half the Y resolution 10000 pulses count as 20000 units, or 100
    // pixels.
    for (const Case& c : cases) {
        MachineParams params;
        params.XPulsesPerRev = 2000;
        params.XScrewLead = 20;
        params.YPulsesPerRev = c.yPulsesPerRev;
        params.YScrewLead = 20;
        EXPECT_EQ(MarkerPosition(ViewNavigation{}, DrawingUnits(params), c.x, c.y, 800, 600), c.expected) << c.name;
    }
}

TEST(ViewDrawing, CompletedStepDrawsOnlyItsShapeInItsNewColour)
{
    Scene s;
    s.plate = {100, 50, true, 0};
    s.Add(0, 0, 1);
    s.Add(1000, 0, 0, kKindClampOpen);
    s.Add(2000, 0, 2);
    s.Add(3000, 0, 9);
    DisplayList drilled;
    // The index counts action steps as well, so 2 is the hole at X 2000. The single operation
    // shows that neither background nor path line is drawn again.
    s.drawing.CompletedStep(s.Drawing(), 2, drilled);
    ASSERT_EQ(drilled.Ops().size(), 1u);
    const auto shape = std::get<drawn::Ellipse>(drilled.Ops()[0]);
    EXPECT_EQ(shape.Box, (PixelBox{419, 299, 421, 301}));
    EXPECT_EQ(shape.Colours, (ShapeColours{kBlack, StockFill::Black}));
    // An unknown mark keeps the colours last selected.
    DisplayList unknown;
    // Has to follow the call for step 2, since mark 9 takes over the black pair which that call
    // selected.
    s.drawing.CompletedStep(s.Drawing(), 3, unknown);
    EXPECT_EQ(std::get<drawn::Ellipse>(unknown.Ops().at(0)).Colours, (ShapeColours{kBlack, StockFill::Black}));
    DisplayList action;
    s.drawing.CompletedStep(s.Drawing(), 1, action);
    // Index 99 is past the four steps and must be ignored. It shares the list with the action
    // step, so one check covers both.
    s.drawing.CompletedStep(s.Drawing(), 99, action);
    EXPECT_TRUE(action.Ops().empty());
}

TEST(ViewDrawing, AfterAFullDrawingTheOutlineIsThePathColour)
{
    Scene s;
    // The colours a new drawing holds before anything has been selected.
    EXPECT_EQ(s.drawing.Current(), (ShapeColours{kYellow, StockFill::Gray}));
    s.plate = {100, 50, true, 0};
    s.Add(0, 0, 1);
    s.Full();
    // Mark 1 selected blue and white, then the path pen replaced the outline and left the fill.
    // This happens even though a single step has no line to draw. A later step with an unknown
    // mark would start from this pair.
    EXPECT_EQ(s.drawing.Current(), (ShapeColours{kPathOnPlate, StockFill::White}));
}

} // namespace
} // namespace vantor
