// Navigation of the program view: zoom, pan, the mouse tools and show all, without a window.
#pragma once

#include "app/command_ids.h"
#include "app/command_states.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vantor {

struct CPunchPoint;
struct DrawingUnits;

inline constexpr int kNoMouseTool = 0;
inline constexpr int kPanTool = 1;   // SHOWMOVE
inline constexpr int kZoomTool = 2;  // SHOWZOOM

// The navigation state of the user-interface thread.
struct ViewNavigation {
    int ZoomScale = 200;  // drawing units per screen pixel, never below 1
    int PanX = -300;      // pixels of the drawing origin from the client centre; larger is right
    int PanY = 200;       // larger is down
    int MouseTool = kNoMouseTool;
    bool MouseDragging = false;
    bool ShowToolShapes = true;
    bool ShowDrawing = true;  // read by the main frame's refresh, not by the view's drawing
};

// The fixed steps of the scale; unchanged at the ends (10 and below in, 5000 and above out).
int ZoomInScale(int scale);
int ZoomOutScale(int scale);

// How the offsets are rescaled after a step: the commands compute in integers, the mouse and the
// wheel in double precision. Both truncate toward zero.
enum class Rescale { Integer, Double };
enum class ZoomDirection { In, Out };

// One zoom step with the offsets rescaled so that the drawing point at the client centre stays.
void ZoomStep(ViewNavigation& nav, ZoomDirection direction, Rescale rescale);

// What show all fits: the current position, the plate's far corner, every step, the margins.
struct ShowAllInput {
    std::int32_t ProgramPosX = 0;
    std::int32_t ProgramPosY = 0;
    bool ShowPlate = true;
    double PlateSizeX = 0;  // mm
    double PlateSizeY = 0;
    double MaxToolExtent = 0;  // mm
    int ClientWidth = 0;
    int ClientHeight = 0;
};

// Fits the bounds into the client with a border of about 2.5 % on the dominant axis. False (and
// nothing changed) for a client of zero width or height; the caller then asks no redraw.
bool ShowAll(ViewNavigation& nav, const DrawingUnits& units, std::span<const CPunchPoint> steps,
             const ShowAllInput& input);

// The view's own commands. ShowAll is not among them: it needs the program (see ShowAll).
// The answer says whether the picture must be drawn again; nullopt for a command the view does
// not handle.
std::optional<bool> NavigationCommand(ViewNavigation& nav, CommandId command);

// Enabled and checked states of the view's commands; nullopt for any other command.
std::optional<CommandState> NavigationCommandState(const ViewNavigation& nav, CommandId command);

// The cursors the mouse tools show.
enum class ViewCursor { Move, Zoom };

struct PixelPosition {
    int X = 0;
    int Y = 0;
};

// What a mouse event asks of the window.
struct MouseOutcome {
    std::optional<ViewCursor> Cursor;
    bool Redraw = false;
};

// The mouse and the wheel. `running` is Mode 3 (a run or a preview): the left button's press,
// the moves and the wheel are ignored then; the releases and the middle button always act.
class ViewMouse {
public:
    explicit ViewMouse(ViewNavigation& nav) : nav_(nav) {}

    MouseOutcome LeftDown(PixelPosition at, bool running);
    MouseOutcome LeftUp();
    MouseOutcome MiddleDown(PixelPosition at);
    MouseOutcome MiddleUp();
    // `dragKeys`: the left button, the middle button or Shift is down.
    MouseOutcome Move(PixelPosition at, bool dragKeys, bool running);
    MouseOutcome Wheel(int delta, bool insideClient, bool running);

private:
    ViewNavigation& nav_;
    PixelPosition remembered_;
};

} // namespace vantor
