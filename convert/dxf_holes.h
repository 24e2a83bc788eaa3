// Which DXF entities are holes, where their centres are and how large they are.
#pragma once

#include "convert/dxf_entity_reader.h"

#include <string>
#include <string_view>

namespace vantor {

enum class DxfHoleKind { Circle, Ellipse, SquareSpline };

struct DxfHole {
    DxfHoleKind kind = DxfHoleKind::Circle;
    // The centre texts of a circle or an ellipse, copied into the program as they stand.
    std::string_view xText;
    std::string_view yText;
    double x = 0.0;
    double y = 0.0;
    // The size a drawing's first hole gives its one round tool: twice a circle's radius, twice
    // the Y component of an ellipse's major axis, the width of a square spline.
    double firstToolSize = 0.0;
    // The hole's own diameter: twice a circle's radius, the length of an ellipse's major axis, a
    // square spline's side as its tool statement gives it (two decimals).
    double diameter = 0.0;
};

enum class DxfEntityVerdict {
    Hole,
    OtherType,        // not a circle, an ellipse or a spline
    NoCentre,         // a circle or an ellipse without the group 10 and 20 of its centre
    NotSquare,        // a spline whose control points do not span a square
    NoControlPoints,  // a spline without group 10
    CutOff,           // a spline the file ends inside
};

struct DxfEntityReading {
    DxfEntityVerdict verdict = DxfEntityVerdict::OtherType;
    DxfHole hole;  // when the verdict is Hole
};

DxfEntityReading ReadDxfHole(const DxfEntity& entity);

// A diameter as the tool statements and the report print it ("%g": 5, 2.5, 8.04).
std::string FormatDiameter(double diameter);

// The diameter the program's one tool gets when `first` is the drawing's first hole, as printed.
std::string FormatFirstToolDiameter(const DxfHole& first);

} // namespace vantor
