// The program view's drawing in client pixels.
#include "app/view_drawing.h"

#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "language/compiled_program.h"
#include "machine/done_mark.h"
#include "platform/c_numbers.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// Turns the program, the plate and the machining range into pixel operations on a DrawingSink.
// FullDrawing and CompletedStep build DrawingUnits, which bring both axes to X pulses, and a
// ProgramMapping, which brings those to pixels; lines and hole shapes outside the client are
// dropped before the sink sees them. A full drawing paints from back to front: background, plate
// and range, path and holes, rulers. current_ carries outline and fill from step to step and from
// drawing to drawing, so the order of its writes decides how a step with an unlisted mark looks.
constexpr double kShapePenUnits = 2;
constexpr double kFramePenUnits = 4;
constexpr int kTickLength = 10;
constexpr int kLabelOffset = 10;
constexpr int kLabelDistance = 15;
constexpr std::int8_t kMarkNotRun = 1;
constexpr std::int8_t kMarkPassedByPreview = 3;

// Far beyond any client, well inside what a painter takes.
constexpr double kPixelLimit = 1 << 28;

// Clamping comes before the cast because converting a double outside the int range is undefined.
// Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2, so spacing stays even across zero.
int RoundToPixel(double value) { return static_cast<int>(std::floor(std::clamp(value, -kPixelLimit, kPixelLimit) + 0.5)); }

// A logical coordinate as the platform's drawing calls take it: an int, truncated.
double Logical(double value) { return std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)); }

PixelBox BoxOf(PixelPoint a, PixelPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Whether something spanning [low, high] with a pen of `pen` pixels can touch [0, size).
bool Overlaps(int low, int high, int pen, int size) { return high >= -pen && low < size + pen; }

// Errs on the side of drawing: a full pen width is allowed on every side, and a slanted line or a
// rotated quad counts by its enclosing box, even if just an empty corner of that box is in view.
bool BoxVisible(PixelBox box, int pen, int width, int height)
{
    return Overlaps(box.Left, box.Right, pen, width) && Overlaps(box.Top, box.Bottom, pen, height);
}

} // namespace

PixelPoint ProgramMapping::ToPixels(double x, double y) const
{
    return {RoundToPixel(OriginX + x / Scale), RoundToPixel(OriginY - y / Scale)};
}

// The lower limit keeps thin pens visible: 4 units at scale 200 are 0.02 pixels and still give 1,
// while at scale 1 they give 4.
int ProgramMapping::PenPixels(double units) const { return std::max(1, RoundToPixel(units / Scale)); }

ShapeColours ShapeColoursFor(std::int8_t doneMark, bool plateShown, ShapeColours previous)
{
    switch (doneMark) {
    case kStepPending: return {plateShown ? kBlue : kGreen, StockFill::Gray};
    case kMarkNotRun: return {plateShown ? kBlue : kGreen, StockFill::White};
    case kStepDone: return plateShown ? ShapeColours{kBlack, StockFill::Black} : ShapeColours{kYellow, StockFill::White};
    case kMarkPassedByPreview: return {kYellow, StockFill::Gray};
    default: return previous;
    }
}

void DrawRulers(const ViewNavigation& nav, const DrawingUnits& units, int width, int height, DrawingSink& sink)
{
    const int h = width / 8;
    for (int i = 1; i <= 7; ++i) {
        sink.RulerTick({i * h, 0}, {i * h, kTickLength});
        // The inverse of ToPixels at a tick, with i = 4 as the client centre. At width 800, PanX
        // -300 and ZoomScale 200, h is 100 and the tick i = 1 at pixel 100 gives (-300 + 300) ×
        // 200 = 0, which is where the drawing origin lies.
        const double mm = static_cast<double>((i - 4) * h - nav.PanX) * nav.ZoomScale * units.XScrewLead /
                          units.XPulsesPerRev;
        sink.RulerLabel({i * h - kLabelOffset, kLabelDistance}, Format("%.1f", mm));
    }
    const int v = height / 6;
    for (int j = 1; j <= 5; ++j) {
        sink.RulerTick({0, j * v}, {kTickLength, j * v});
        // The signs are turned against the X ruler because pixel rows grow downwards. The X lead
        // and pulses apply here as well, since a drawing unit is an X pulse on both axes.
        const double mm = static_cast<double>((3 - j) * v + nav.PanY) * nav.ZoomScale * units.XScrewLead /
                          units.XPulsesPerRev;
        sink.RulerLabel({kLabelDistance, j * v - kLabelOffset}, Format("%.1f", mm));
    }
}

PixelPoint MarkerPosition(const ViewNavigation& nav, const DrawingUnits& units, std::int32_t programPosX,
                          std::int32_t programPosY, int width, int height)
{
    // Integer division truncates toward zero, unlike the rounding in ToPixels: position 399 at
    // scale 200 is 1 pixel from the origin here and 2 there.
    const int cx = programPosX / nav.ZoomScale + nav.PanX + width / 2;
    const double yp = units.FromYPulses(programPosY);
    const double cy = std::trunc(height / 2 - yp / nav.ZoomScale + nav.PanY);
    return {cx, static_cast<int>(std::clamp(cy, -kPixelLimit, kPixelLimit))};
}

void ProgramDrawing::FullDrawing(const DrawingScene& scene, DrawingSink& sink)
{
    const DrawingUnits units(scene.Params);
    const ProgramMapping map(scene.Nav, scene.Width, scene.Height);
    sink.Clear(kBlack);
    if (scene.Plate.Shown())
        DrawPlateAndRange(scene, units, map, sink);
    DrawPathAndHoles(scene, units, map, sink);
    DrawRulers(scene.Nav, units, scene.Width, scene.Height, sink);
}

void ProgramDrawing::CompletedStep(const DrawingScene& scene, std::size_t index, DrawingSink& sink)
{
    if (index >= scene.Steps.size())
        return;
    CPunchPoint& step = scene.Steps[index];
    if (!step.Kind.Empty() || !scene.Nav.ShowToolShapes)
        return;
    const DrawingUnits units(scene.Params);
    const ProgramMapping map(scene.Nav, scene.Width, scene.Height);
    // Assigned before DrawShape decides whether there is anything to draw, so a step without a
    // drawable tool still passes its colours on.
    current_ = ShapeColoursFor(DoneMarkOf(step), scene.Plate.Shown(), current_);
    DrawShape(scene, units, map, step, sink);
}

void ProgramDrawing::DrawPlateAndRange(const DrawingScene& scene, const DrawingUnits& units,
                                       const ProgramMapping& map, DrawingSink& sink)
{
    const PlateView& plate = scene.Plate;
    const double farX = Logical(plate.PlateSizeX * units.XPulsesPerRev / units.XScrewLead);
    const double farY = Logical(plate.PlateSizeY * units.XPulsesPerRev / units.XScrewLead);
    sink.FillRect(BoxOf(map.ToPixels(0, 0), map.ToPixels(farX, farY)), kPlateColour);

    const AdvancedSettings& advanced = scene.Advanced;
    MachineParams& params = scene.Params;
    if (advanced.ShowRangeOnAutoPos == 0 || params.PositioningMode == 0)
        return;
    const auto clearUnusedLoadingPoint = [&params] {
        // The parameter itself changes, and is saved so with the next save of the parameters.
        if ((params.LoadPointOn == 0 || params.MachineKind == 0) && params.LoadPointX != 0)
            params.LoadPointX = 0;
    };
    const double k = units.K();
    const double p = plate.PlateSizeX;
    const double q = plate.PlateSizeY;
    const double d = params.CentreDistX;
    // Reads LoadPointX on each call, so an unused loading point must be cleared before the frame
    // is computed. The top is the plate's far Y edge, and the frame reaches RangeY down from it.
    // With a plate of 1000 mm, a distance of 200, RangeX 600 and k = 100, left is 80000 and right
    // 140000; a loading point of 5000 pulses moves them to 75000 and 135000.
    const auto frame = [&](double shift) {
        const double l = params.LoadPointX;
        const double left = Logical((p - d) * k + shift - l);
        const double right = Logical((advanced.RangeX + p - d) * k + shift - l);
        const double top = Logical(q * k);
        const double bottom = Logical((q - advanced.RangeY) * k);
        return std::array<PixelPoint, 4>{map.ToPixels(left, top), map.ToPixels(right, top),
                                         map.ToPixels(right, bottom), map.ToPixels(left, bottom)};
    };
    current_.Outline = kRed;
    clearUnusedLoadingPoint();
    sink.DashedFrame(frame(0), kRed, map.PenPixels(kFramePenUnits));
    if (plate.RepositionX == 0)
        return;
    current_.Outline = kGreen;
    clearUnusedLoadingPoint();
    sink.DashedFrame(frame(plate.RepositionX), kGreen, map.PenPixels(kFramePenUnits));
}

void ProgramDrawing::DrawPathAndHoles(const DrawingScene& scene, const DrawingUnits& units,
                                      const ProgramMapping& map, DrawingSink& sink)
{
    if (scene.Steps.empty())
        return;
    const bool plateShown = scene.Plate.Shown();
    // The sizes alone count here, not ShowPlate, so a plate that is set but hidden still gives the
    // on-plate path colour.
    const Rgb pathColour = scene.Plate.PlateSizeX != 0 && scene.Plate.PlateSizeY != 0 ? kPathOnPlate : kYellow;
    const int linePen = map.PenPixels(kShapePenUnits);
    const auto pixelsOf = [&](const CPunchPoint& step) {
        return map.ToPixels(step.X, Logical(units.FromYPulses(step.Y)));
    };
    PixelPoint current = pixelsOf(scene.Steps.front());
    for (CPunchPoint& step : scene.Steps) {
        // A skipped step does not move current, so the next line joins the holes on either side of
        // it directly.
        if (!step.Kind.Empty())
            continue;
        if (scene.Nav.ShowToolShapes) {
            current_ = ShapeColoursFor(DoneMarkOf(step), plateShown, current_);
            DrawShape(scene, units, map, step, sink);
        }
        // Written after the shape, so a following step with an unlisted mark is outlined in the
        // path colour but keeps the fill left here.
        current_.Outline = pathColour;
        const PixelPoint to = pixelsOf(step);
        // A line that stays within one pixel draws nothing, as on the platform.
        const PixelBox span = BoxOf(current, to);
        if (to != current && BoxVisible(span, linePen, scene.Width, scene.Height))
            sink.Line(current, to, pathColour, linePen);
        current = to;
    }
}

void ProgramDrawing::DrawShape(const DrawingScene& scene, const DrawingUnits& units, const ProgramMapping& map,
                               CPunchPoint& step, DrawingSink& sink)
{
    if (step.Drill == 0 || step.Tool < 0 || static_cast<std::size_t>(step.Tool) >= scene.Tools.size())
        return;
    const CTArray& tool = scene.Tools[static_cast<std::size_t>(step.Tool)];
    const double k = units.K();
    const double x = step.X;
    const double y0 = units.FromYPulses(step.Y);
    const int pen = map.PenPixels(kShapePenUnits);
    if (tool.m_MTye == kRoundTool) {
        const double r = tool.Radius * k;
        const PixelBox box = BoxOf(map.ToPixels(Logical(x - r), Logical(y0 - r)),
                                   map.ToPixels(Logical(x + r), Logical(y0 + r)));
        if (BoxVisible(box, pen, scene.Width, scene.Height))
            sink.Ellipse(box, current_, pen);
        return;
    }
    if (tool.m_MTye != kRectangularTool)
        return;
    const double hu = Logical(tool.HalfU * k);
    const double hv = Logical(tool.HalfV * k);
    const double c = std::cos(step.ToolAngle);
    const double s = std::sin(step.ToolAngle);
    // Rotates about the hole's centre by ToolAngle in radians, then shifts to that centre. A
    // quarter turn takes the corner (100, 50) to (-50, 100).
    const auto corner = [&](double u, double v) { return map.ToPixels(u * c - v * s + x, u * s + v * c + y0); };
    const std::array<PixelPoint, 4> corners{corner(-hu, -hv), corner(hu, -hv), corner(hu, hv), corner(-hu, hv)};
    PixelBox bounds{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
    for (const PixelPoint& p : corners)
        bounds = {std::min(bounds.Left, p.X), std::min(bounds.Top, p.Y), std::max(bounds.Right, p.X),
                  std::max(bounds.Bottom, p.Y)};
    if (BoxVisible(bounds, pen, scene.Width, scene.Height))
        sink.Quad(corners, current_, pen);
}

} // namespace vantor
