// The program view's drawing, as operations in client pixels: the full drawing, one completed
// step, the rulers and the marker's position. It decides what to draw; a sink draws it.
#pragma once

#include "app/view_display_list.h"
#include "app/view_navigation.h"
#include "app/view_units.h"
#include "language/tool_table.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantor {

struct AdvancedSettings;
struct CPunchPoint;
struct MachineParams;

// The program mapping for a client of Width × Height: a point (x, y) in drawing units lands at
// Width/2 + PanX + x ÷ ZoomScale, Height/2 + PanY − y ÷ ZoomScale, rounded to the pixel. X grows
// to the right and Y upwards.
struct ProgramMapping {
    ProgramMapping(const ViewNavigation& nav, int width, int height)
        : OriginX(width / 2 + nav.PanX), OriginY(height / 2 + nav.PanY), Scale(nav.ZoomScale)
    {
    }
    PixelPoint ToPixels(double x, double y) const;
    // A length of drawing units as a pen width: at least one pixel.
    int PenPixels(double units) const;

    double OriginX;
    double OriginY;
    double Scale;
};

// The plate and the machining range as the program and the zero-point setup give them.
struct PlateView {
    double PlateSizeX = 0;  // mm
    double PlateSizeY = 0;
    bool ShowPlate = true;
    std::int32_t RepositionX = 0;  // pulses, the program's repositioning distance
    // Both sizes set and the plate wanted.
    bool Shown() const { return PlateSizeX != 0 && PlateSizeY != 0 && ShowPlate; }
};

// Everything one drawing reads. The machine parameters are writable: the range frame clears an
// unused loading point (see FullDrawing).
struct DrawingScene {
    const ViewNavigation& Nav;
    int Width;
    int Height;
    MachineParams& Params;
    const AdvancedSettings& Advanced;
    std::span<CPunchPoint> Steps;
    const ToolTable& Tools;
    PlateView Plate;
};

// Outline and fill of a hole by its DoneMark (1 not run, 0 pending, 2 drilled, 3 passed by the
// preview); any other mark keeps `previous`.
ShapeColours ShapeColoursFor(std::int8_t doneMark, bool plateShown, ShapeColours previous);

// "%.1f" millimetre labels of the rulers along the top and left edges.
void DrawRulers(const ViewNavigation& nav, const DrawingUnits& units, int width, int height, DrawingSink& sink);

// Where the marker's centre lands for the current position in program coordinates (pulses).
PixelPoint MarkerPosition(const ViewNavigation& nav, const DrawingUnits& units, std::int32_t programPosX,
                          std::int32_t programPosY, int width, int height);

// Keeps the drawing pen's colour and the fill between drawings, as the view always has: the
// incremental drawing of a completed step starts from what the last drawing left selected.
class ProgramDrawing {
public:
    // Background, plate, range frames, path lines and hole shapes, rulers.
    void FullDrawing(const DrawingScene& scene, DrawingSink& sink);
    // The shape of one completed step, no path line; nothing for a step with a Kind or an index
    // outside the program.
    void CompletedStep(const DrawingScene& scene, std::size_t index, DrawingSink& sink);

    ShapeColours Current() const { return current_; }

private:
    void DrawPlateAndRange(const DrawingScene& scene, const DrawingUnits& units, const ProgramMapping& map,
                           DrawingSink& sink);
    void DrawPathAndHoles(const DrawingScene& scene, const DrawingUnits& units, const ProgramMapping& map,
                          DrawingSink& sink);
    void DrawShape(const DrawingScene& scene, const DrawingUnits& units, const ProgramMapping& map,
                   CPunchPoint& step, DrawingSink& sink);

    ShapeColours current_{kYellow, StockFill::Gray};
};

} // namespace vantor
