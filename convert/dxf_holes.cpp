// Circles and ellipses are drilled at their centre; a spline whose control points span a square
// (within 0.1 mm) at the centre of that square.
#include "convert/dxf_holes.h"

#include "platform/c_numbers.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

constexpr double kSquareTolerance = 0.1;

struct Extremes {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;

    void Take(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

double ValueOf(const DxfEntity& entity, int code)
{
    return Atof(entity.First(code).value_or(std::string_view("")));
}

// A centre needs its group 10 and 20. An entity the file ends inside is completed with empty
// texts once its group 10 is read, as a reader of fixed lines would read past the end.
DxfEntityReading ReadCentre(const DxfEntity& entity, DxfHoleKind kind)
{
    const auto x = entity.First(10);
    const auto y = entity.First(20);
    if (!x || (!y && !entity.cutOff)) {
        return {DxfEntityVerdict::NoCentre, {}};
    }
    DxfHole hole;
    hole.kind = kind;
    hole.xText = *x;
    hole.yText = y.value_or(std::string_view(""));
    hole.x = Atof(hole.xText);
    hole.y = Atof(hole.yText);
    return {DxfEntityVerdict::Hole, hole};
}

DxfEntityReading ReadCircle(const DxfEntity& entity)
{
    DxfEntityReading reading = ReadCentre(entity, DxfHoleKind::Circle);
    reading.hole.firstToolSize = 2.0 * ValueOf(entity, 40);
    reading.hole.diameter = reading.hole.firstToolSize;
    return reading;
}

DxfEntityReading ReadEllipse(const DxfEntity& entity)
{
    DxfEntityReading reading = ReadCentre(entity, DxfHoleKind::Ellipse);
    const double majorX = ValueOf(entity, 11);
    const double majorY = ValueOf(entity, 21);
    reading.hole.firstToolSize = 2.0 * majorY;
    reading.hole.diameter = 2.0 * std::hypot(majorX, majorY);
    return reading;
}

// Every group 10 of a spline is a control point, with the group 20 that follows it.
DxfEntityReading ReadSpline(const DxfEntity& entity)
{
    if (entity.cutOff) {
        return {DxfEntityVerdict::CutOff, {}};
    }
    Extremes extremes;
    bool any = false;
    const DxfPair* pendingX = nullptr;
    for (const DxfPair& pair : entity.pairs) {
        if (pair.code == 10) {
            pendingX = &pair;
        } else if (pair.code == 20 && pendingX != nullptr) {
            const double x = Atof(pendingX->value);
            const double y = Atof(pair.value);
            extremes = any ? extremes : Extremes{x, x, y, y};
            extremes.Take(x, y);
            any = true;
            pendingX = nullptr;
        }
    }
    if (!any) {
        return {DxfEntityVerdict::NoControlPoints, {}};
    }
    const double width = extremes.maxX - extremes.minX;
    const double height = extremes.maxY - extremes.minY;
    if (!(std::fabs(width - height) < kSquareTolerance)) {
        return {DxfEntityVerdict::NotSquare, {}};
    }
    DxfHole hole;
    hole.kind = DxfHoleKind::SquareSpline;
    hole.x = (extremes.minX + extremes.maxX) * 0.5;
    hole.y = (extremes.minY + extremes.maxY) * 0.5;
    hole.firstToolSize = width;
    hole.diameter = Atof(Format("%.2f", width));
    return {DxfEntityVerdict::Hole, hole};
}

} // namespace

DxfEntityReading ReadDxfHole(const DxfEntity& entity)
{
    if (entity.type == "CIRCLE") {
        return ReadCircle(entity);
    }
    if (entity.type == "ELLIPSE") {
        return ReadEllipse(entity);
    }
    if (entity.type == "SPLINE") {
        return ReadSpline(entity);
    }
    return {DxfEntityVerdict::OtherType, {}};
}

std::string FormatDiameter(double diameter)
{
    return Format("%g", diameter);
}

std::string FormatFirstToolDiameter(const DxfHole& first)
{
    const bool splineForm = first.kind == DxfHoleKind::SquareSpline;
    return FormatDiameter(splineForm ? first.diameter : first.firstToolSize);
}

} // namespace vantor
