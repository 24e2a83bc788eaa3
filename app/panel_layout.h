// Where the status panel's lower controls sit for a given panel size.
#pragma once

namespace vantor {

struct PanelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const PanelRect&) const = default;
};

// Pixels from the panel's top-left corner. The lower frame holds the speed override, the stop
// button, the drilling lamp, the clamp button, the logo and the move-mode text; the upper frame
// the coordinates, counters and clocks.
struct PanelLayout {
    PanelRect UpperFrame;    // 1084
    PanelRect LowerFrame;    // 1083
    PanelRect Logo;          // 163
    PanelRect SpeedDown;     // 166
    PanelRect SpeedUp;       // 167
    PanelRect SpeedText;     // 1091
    PanelRect Stop;          // 1013
    PanelRect DrillingLamp;  // 1123
    PanelRect Clamp;         // 1124
    PanelRect MoveMode;      // 1092
};

// The lower frame is 220 pixels high and follows the panel's bottom edge.
PanelLayout LayOutPanel(int width, int height);

} // namespace vantor
