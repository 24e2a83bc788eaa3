// Zoom, pan, mouse tools and show all of the program view.
#include "app/view_navigation.h"

#include "app/view_units.h"
#include "language/compiled_program.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace vantor {

namespace {

// Keeps a ViewNavigation up to date from commands, mouse and wheel, and tells the caller whether
// to redraw. Zoom steps go through ZoomStep, which changes the scale and both offsets together;
// ShowAll instead computes all three from the extents of the program. A drag begins with a button
// press that stores the position in remembered_, continues in Move, which acts on the difference
// and stores the new position, and ends with the release. The mouse tool in the shared state links
// the two sides: commands choose it and the mouse handlers act on it.
constexpr int kPanStep = 10;
constexpr int kWheelThreshold = 20;
constexpr double kFitFraction = 0.95;

// A double truncated toward zero into an int; values beyond the int range stop at its ends.
int TruncToInt(double value)
{
    // The comparisons are negated so that a NaN, which compares false with everything, also ends
    // here instead of reaching the cast, where it would be undefined.
    if (!(value > INT_MIN))
        return INT_MIN;
    if (!(value < INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

// Widening to 64 bits keeps offset × from within range. Truncation loses a little at each step:
// going out from 200 to 210 takes -300 to -285, and coming back gives -299.
int RescaledOffset(int offset, int from, int to, Rescale rescale)
{
    if (rescale == Rescale::Integer)
        return static_cast<int>(static_cast<std::int64_t>(offset) * from / to);
    return TruncToInt(static_cast<double>(offset) * from / to);
}

struct Bounds {
    std::int64_t MinX, MaxX, MinY, MaxY;
};

// X is in X pulses and Y in Y pulses here; FittedScale and ShowAll convert Y. Starting from the
// current position gives valid bounds even without steps and keeps Min at or below Max, which is
// what lets the step loop use else if.
Bounds BoundsOf(const DrawingUnits& units, std::span<const CPunchPoint> steps, const ShowAllInput& input)
{
    Bounds b{input.ProgramPosX, input.ProgramPosX, input.ProgramPosY, input.ProgramPosY};
    if (input.ShowPlate) {
        // The plate's far corner is included, its origin is not.
        const double px = units.XPulsesPerRev * input.PlateSizeX / units.XScrewLead;
        if (input.ProgramPosX < px)
            b.MaxX = TruncToInt(px);
        const double py = units.YPulsesPerRev * input.PlateSizeY / units.YScrewLead;
        if (input.ProgramPosY < py)
            b.MaxY = TruncToInt(py);
    }
    for (const CPunchPoint& step : steps) {
        if (step.X > b.MaxX)
            b.MaxX = step.X;
        else if (step.X < b.MinX)
            b.MinX = step.X;
        if (step.Y > b.MaxY)
            b.MaxY = step.Y;
        else if (step.Y < b.MinY)
            b.MinY = step.Y;
    }
    const std::int64_t mx = TruncToInt(units.XPulsesPerRev * input.MaxToolExtent / units.XScrewLead);
    const std::int64_t my = TruncToInt(units.YPulsesPerRev * input.MaxToolExtent / units.YScrewLead);
    b.MinX -= mx;
    b.MaxX += mx;
    b.MinY -= my;
    b.MaxY += my;
    return b;
}

// The scale that fits the extents: the axis whose extent per pixel is larger decides.
int FittedScale(const DrawingUnits& units, std::int64_t ex, std::int64_t ey, int width, int height)
{
    // Rounded to whole units per pixel and, for Y, whole revolutions, these two just choose the
    // axis; the scale comes from the full extent. With 400000 units over 800 pixels qx is 500; if
    // qy is 250, X decides and the scale is 400000 / 760, truncated to 526.
    const std::int64_t qx = ex / width;
    const auto yRevolutions = static_cast<double>(ey / static_cast<std::int64_t>(units.YPulsesPerRev));
    const double qy = yRevolutions * units.YScrewLead / units.XScrewLead * units.XPulsesPerRev / height;
    double scale = 0;
    if (qy >= static_cast<double>(qx)) {
        scale = static_cast<double>(ey) * units.YScrewLead * units.XPulsesPerRev / units.YPulsesPerRev /
                units.XScrewLead / (height * kFitFraction);
    } else {
        scale = static_cast<double>(ex) / (width * kFitFraction);
    }
    // At least 1, because the scale is a divisor in ShowAll and in the drawing.
    return std::max(1, TruncToInt(scale));
}

} // namespace

// A step down leaves at least 6 (from 11), so zooming in cannot reach zero. A scale of 10 or less,
// such as ShowAll may set, stays as it is.
int ZoomInScale(int scale)
{
    if (scale > 200)
        return scale - 10;
    if (scale > 10)
        return scale - 5;
    return scale;
}

int ZoomOutScale(int scale)
{
    if (scale < 200)
        return scale + 5;
    if (scale < 5000)
        return scale + 10;
    return scale;
}

void ZoomStep(ViewNavigation& nav, ZoomDirection direction, Rescale rescale)
{
    const int from = nav.ZoomScale;
    const int to = direction == ZoomDirection::In ? ZoomInScale(from) : ZoomOutScale(from);
    nav.PanX = RescaledOffset(nav.PanX, from, to, rescale);
    nav.PanY = RescaledOffset(nav.PanY, from, to, rescale);
    nav.ZoomScale = to;
}

bool ShowAll(ViewNavigation& nav, const DrawingUnits& units, std::span<const CPunchPoint> steps,
             const ShowAllInput& input)
{
    // Nothing to fit into, or no Y resolution to measure the height with.
    if (input.ClientWidth <= 0 || input.ClientHeight <= 0 || static_cast<std::int64_t>(units.YPulsesPerRev) == 0)
        return false;
    nav.MouseTool = kNoMouseTool;
    const Bounds b = BoundsOf(units, steps, input);
    const std::int64_t ex = b.MaxX - b.MinX;
    const std::int64_t ey = b.MaxY - b.MinY;
    nav.ZoomScale = FittedScale(units, ex, ey, input.ClientWidth, input.ClientHeight);
    const std::int64_t centreX = (b.MinX + b.MaxX) / 2;
    // The middle of the bounds has to land on the client centre, so the origin moves the opposite
    // way: a middle of 200000 at scale 526 gives PanX -380.
    nav.PanX = static_cast<int>(-centreX / nav.ZoomScale);
    // Positive, unlike PanX, since Y grows upwards in the drawing. The sum is brought from Y
    // pulses to drawing units, and the 0.5 makes it the middle.
    nav.PanY = TruncToInt(static_cast<double>(b.MinY + b.MaxY) * (units.YScrewLead / units.YPulsesPerRev) /
                          (units.XScrewLead / units.XPulsesPerRev) * 0.5 / nav.ZoomScale);
    return true;
}

std::optional<bool> NavigationCommand(ViewNavigation& nav, CommandId command)
{
    switch (command) {
    case CommandId::Pan:
        // Choosing the active tool again puts it away, and choosing the other one replaces it. The
        // picture itself is unchanged, hence false.
        nav.MouseTool = nav.MouseTool == kPanTool ? kNoMouseTool : kPanTool;
        return false;
    case CommandId::Zoom:
        nav.MouseTool = nav.MouseTool == kZoomTool ? kNoMouseTool : kZoomTool;
        return false;
    case CommandId::ZoomUp:
        ZoomStep(nav, ZoomDirection::In, Rescale::Integer);
        return true;
    case CommandId::ZoomDown:
        ZoomStep(nav, ZoomDirection::Out, Rescale::Integer);
        return true;
    case CommandId::MoveLeft:
        nav.PanX -= kPanStep;
        return true;
    case CommandId::MoveRight:
        nav.PanX += kPanStep;
        return true;
    case CommandId::MoveUp:
        nav.PanY -= kPanStep;
        return true;
    case CommandId::MoveDown:
        nav.PanY += kPanStep;
        return true;
    case CommandId::ToolShapes:
        nav.ShowToolShapes = !nav.ShowToolShapes;
        return true;
    case CommandId::DrawingOnOff:
        nav.ShowDrawing = !nav.ShowDrawing;
        return true;
    default:
        return std::nullopt;
    }
}

std::optional<CommandState> NavigationCommandState(const ViewNavigation& nav, CommandId command)
{
    switch (command) {
    case CommandId::Pan:
        return CommandState{true, nav.MouseTool == kPanTool};
    case CommandId::Zoom:
        return CommandState{true, nav.MouseTool == kZoomTool};
    case CommandId::ToolShapes:
        return CommandState{nav.ShowDrawing, nav.ShowToolShapes};
    case CommandId::DrawingOnOff:
        return CommandState{true, !nav.ShowDrawing};
    case CommandId::ShowAll:
    case CommandId::ZoomUp:
    case CommandId::ZoomDown:
    case CommandId::MoveLeft:
    case CommandId::MoveRight:
    case CommandId::MoveUp:
    case CommandId::MoveDown:
        return CommandState{true, std::nullopt};
    default:
        return std::nullopt;
    }
}

MouseOutcome ViewMouse::LeftDown(PixelPosition at, bool running)
{
    if (running)
        return {};
    if (nav_.MouseTool == kNoMouseTool) {
        nav_.MouseDragging = false;
        return {};
    }
    remembered_ = at;
    nav_.MouseDragging = true;
    return {nav_.MouseTool == kPanTool ? ViewCursor::Move : ViewCursor::Zoom, false};
}

MouseOutcome ViewMouse::LeftUp()
{
    nav_.MouseDragging = false;
    return {};
}

MouseOutcome ViewMouse::MiddleDown(PixelPosition at)
{
    nav_.MouseTool = kPanTool;
    remembered_ = at;
    nav_.MouseDragging = true;
    return {ViewCursor::Move, false};
}

MouseOutcome ViewMouse::MiddleUp()
{
    // A zoom tool chosen before the middle button was pressed is dropped too.
    nav_.MouseTool = kNoMouseTool;
    nav_.MouseDragging = false;
    return {};
}

MouseOutcome ViewMouse::Move(PixelPosition at, bool dragKeys, bool running)
{
    if (running || nav_.MouseTool == kNoMouseTool || !nav_.MouseDragging || !dragKeys)
        return {};
    MouseOutcome outcome{std::nullopt, true};
    const int dx = at.X - remembered_.X;
    const int dy = at.Y - remembered_.Y;
    if (nav_.MouseTool == kPanTool) {
        outcome.Cursor = ViewCursor::Move;
        nav_.PanX += dx;
        nav_.PanY += dy;
    } else if (nav_.MouseTool == kZoomTool) {
        outcome.Cursor = ViewCursor::Zoom;
        // The direction alone counts: a move event with a vertical change is one scale step,
        // however far the mouse went. Down zooms in.
        if (dy > 0)
            ZoomStep(nav_, ZoomDirection::In, Rescale::Double);
        else if (dy < 0)
            ZoomStep(nav_, ZoomDirection::Out, Rescale::Double);
    }
    // Without this the next move would add the distance already covered once more.
    remembered_ = at;
    return outcome;
}

MouseOutcome ViewMouse::Wheel(int delta, bool insideClient, bool running)
{
    // A delta of exactly 20 either way is still ignored, and a larger one is a single step
    // whatever its size. No mouse tool has to be chosen.
    if (running || !insideClient || std::abs(delta) <= kWheelThreshold)
        return {};
    ZoomStep(nav_, delta > 0 ? ZoomDirection::In : ZoomDirection::Out, Rescale::Double);
    return {std::nullopt, true};
}

} // namespace vantor
