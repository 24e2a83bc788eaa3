// The status panel's layout rules.
#include "app/panel_layout.h"

namespace vantor {

// Measures the controls from the bottom edge, so a taller panel only stretches the upper frame. At
// h = 600 the lower frame starts at 380 and the stop button at 430.
PanelLayout LayOutPanel(int w, int h)
{
    PanelLayout l;
    l.UpperFrame = {0, 0, w, h - 220};
    l.LowerFrame = {0, h - 220, w, 220};
    l.Logo = {9, h - 70, 125, 43};
    l.SpeedDown = {12, h - 210, 16, 24};
    l.SpeedUp = {w - 28, h - 210, 16, 24};
    l.SpeedText = {w / 2 - 38, h - 210, 76, 24};
    l.Stop = {18, h - 170, 110, 40};
    l.DrillingLamp = {18, h - 110, 32, 32};
    l.Clamp = {w - 47, h - 110, 32, 32};
    l.MoveMode = {7, h - 27, w - 12, 20};
    return l;
}

} // namespace vantor
