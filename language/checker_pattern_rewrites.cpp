// The moves and arcs into which the checker turns arcs with incremental end points, orthogonal
// matrices, hole circles and hole arcs.
#include "language/checker_pattern_rewrites.h"

#include "language/number_text.h"

#include <cmath>

namespace vantor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kOnArcTolerance = 0.00001;

// Counts are 32-bit in the program text; a sum past the range wraps as it always has.
std::int32_t HoleCount(std::int32_t first, std::int64_t k, std::int32_t increment)
{
    // `k` is 64-bit, so the sum is formed without overflow and narrowed only at the end. With 6
    // holes first and 2 more each time, k = 3 gives 12.
    return static_cast<std::int32_t>(first + k * increment);
}

std::string RapidMove(std::string_view code, double x, double y)
{
    std::string move(code);
    move += 'X';
    AppendG(move, x);
    move += 'Y';
    AppendG(move, y);
    return move;
}

} // namespace

std::optional<double> ArcSweepDegrees(bool clockwise, double i, double j, double u, double v)
{
    // The start is the origin, so its radius is the length of (i, j). The end's radius is its
    // distance from the centre, and the two must agree within the tolerance.
    if (std::fabs(std::hypot(i, j) - std::hypot(u - i, v - j)) > kOnArcTolerance) {
        return std::nullopt;
    }
    const double start = std::atan2(-j, -i);
    const double end = std::atan2(v - j, u - i);
    // fmod keeps the sign of its dividend, so a full turn is added first to keep the result from
    // going negative. Centre (10, 0) with end (10, 10) gives 90 degrees clockwise and 270
    // counter-clockwise.
    const double sweep = clockwise ? std::fmod(start - end + 2 * kPi, 2 * kPi)
                                   : std::fmod(end - start + 2 * kPi, 2 * kPi);
    return sweep * 180 / kPi;
}

std::string MatrixEndMove(int code, double u, double v, std::int32_t holesPerRow, std::int32_t rows)
{
    const double l = holesPerRow;
    const double k = rows;
    const bool oddRows = rows % 2 != 0;
    // Spacing between holes in a row. Code 60 does not use it, which is why one hole per row is
    // allowed there.
    const double sx = u / (l - 1);
    switch (code) {
    case 60:
        return oddRows ? RapidMove("G00", u, v) : RapidMove("G00", 0, v);
    case 61:
    case 64:
        return oddRows ? RapidMove("G00", u, v) : RapidMove("G00", sx / 2, v);
    case 62:
    case 65:
        return oddRows ? RapidMove("G00", u, v) : RapidMove("G00", -sx / 2, v);
    default:
        break;
    }
    // Triangle matrix: rows shrink by one hole each; when they run out before the rows do, the
    // last hole sits in the middle.
    if (u - (k - 1) * sx < 0) {
        const double sy = v / (k - 1);
        return RapidMove("G00", u / 2, (l - 1) * sy);
    }
    // Each row is inset by half a spacing at both ends. With U30 L4, K3 ends at x = 20 and K2 at x
    // = 5.
    return oddRows ? RapidMove("G00", u - (k - 1) * sx / 2, v) : RapidMove("G00", (k - 1) * sx / 2, v);
}

void AppendHoleCircles(const ConcentricHoles& holes, std::int32_t number, LineList& lines)
{
    const char* code = holes.clockwiseFirst ? "G2" : "G3";
    const double rho = std::hypot(holes.i, holes.j);
    // The step has length r and points from the start to the centre: I30 J40 R5 gives (3, 4). With
    // no direction to follow, it runs along X.
    const double dx = rho > 0 ? holes.r * holes.i / rho : holes.r;
    const double dy = rho > 0 ? holes.r * holes.j / rho : 0.0;
    for (std::int64_t k = 0; k < holes.p && lines.size() < kCheckedLineLimit; ++k) {
        if (k > 0) {
            // Backing away by the step while the centre offset grows by the same step keeps the
            // centre fixed. The moves are relative, so the caller wraps them.
            lines.emplace_back(number, RapidMove("G0", -dx, -dy));
        }
        std::string circle(code);
        circle += 'I';
        AppendG(circle, holes.i + static_cast<double>(k) * dx);
        circle += 'J';
        AppendG(circle, holes.j + static_cast<double>(k) * dy);
        circle += 'L';
        AppendInt(circle, HoleCount(holes.l, k, holes.q));
        lines.emplace_back(number, std::move(circle));
    }
}

void AppendHoleArcs(const ConcentricHoles& holes, std::int32_t number, LineList& lines)
{
    const char* first = holes.clockwiseFirst ? "G2" : "G3";
    const char* second = holes.clockwiseFirst ? "G3" : "G2";
    const double turn = holes.d * kPi / 180;
    const double theta0 = std::atan2(-holes.j, -holes.i);
    const double theta1 = holes.clockwiseFirst ? theta0 - turn : theta0 + turn;
    const double rho0 = std::hypot(holes.i, holes.j);
    for (std::int64_t k = 0; k < holes.p && lines.size() < kCheckedLineLimit; ++k) {
        const bool even = k % 2 == 0;
        // Even arcs run from theta0 to theta1 and odd ones back, so each starts at the angle where
        // the previous one ended.
        const double theta = even ? theta0 : theta1;
        const double rho = rho0 + static_cast<double>(k) * holes.r;
        if (k > 0) {
            std::string move("G0X");
            // Moves outward by r along the current radius. For I-10 J0 R5 D90 starting
            // counter-clockwise, the second arc is reached by (0, 5) and has its centre at (0,
            // -15) from there.
            AppendLf(move, holes.r * std::cos(theta));
            move += 'Y';
            AppendFixed16(move, holes.r * std::sin(theta));
            lines.emplace_back(number, std::move(move));
        }
        std::string arc(even ? first : second);
        arc += 'A';
        AppendLf(arc, holes.d);
        arc += 'I';
        AppendLf(arc, -rho * std::cos(theta));
        arc += 'J';
        AppendLf(arc, -rho * std::sin(theta));
        arc += 'L';
        AppendInt(arc, HoleCount(holes.l, k, holes.q));
        lines.emplace_back(number, std::move(arc));
    }
}

} // namespace vantor
