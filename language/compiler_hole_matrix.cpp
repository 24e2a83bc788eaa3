// Hole matrices: grids, staggered rows and triangles of holes, optionally limited to a circle.
#include "language/compiler.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

constexpr double kPi = 3.141592653589793;

// The holes of one row: even rows run up from index 0, odd rows down (a serpentine), from
// `first` to `last` inclusive; `shift` is the odd rows' half pitch.
struct RowSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
    double shift = 0;
    bool upward = true;
};

// The holes a matrix without a circle limit makes: each even row has L, each odd row as many as
// its type gives. A triangle's rows shrink as they go; its bound of L + 1 a row stands instead.
std::int64_t MatrixHoles(MatrixType type, std::int64_t L, std::int64_t K)
{
    const std::int64_t evenRows = (K + 1) / 2;
    const std::int64_t oddRows = K / 2;
    std::int64_t oddRow = L;
    switch (type) {
    case MatrixType::Grid:
    case MatrixType::ShiftOne:
    case MatrixType::ShiftOther: oddRow = L; break;
    case MatrixType::FewerOdd: oddRow = L - 1; break;
    case MatrixType::MoreOdd: oddRow = L + 1; break;
    case MatrixType::Triangle: return K * (L + 1);
    }
    return evenRows * L + oddRows * std::max<std::int64_t>(oddRow, 0);
}

} // namespace

void ProgramCompiler::GenerateMatrix(MatrixType type, double x, double y, double U, double V, std::int32_t L,
                                     std::int32_t K, double A, double B, double R, std::int32_t line, double I,
                                     double J)
{
    const double f = std::fmod(B, kPi);
    if (L < 1 || K < 1)
        return;
    // One column or one row has no pitch to divide: its holes stand on the origin.
    const double columnPitch = L == 1 ? 0.0 : U / (L - 1);
    const double rowDistance = K == 1 ? 0.0 : V / (K - 1);
    const bool circleLimit = R > 0.1;
    const std::int64_t candidates = static_cast<std::int64_t>(K) * (static_cast<std::int64_t>(L) + 1);
    if (circleLimit && candidates > static_cast<std::int64_t>(maxSteps_)) {
        // Even when the circle keeps few of them, that many positions are no program.
        ReportOverflow(line);
        return;
    }
    if (!circleLimit && !Expect(candidates, line, MatrixHoles(type, L, K)))
        return;

    std::int64_t even = L;     // holes in an even row
    std::int64_t odd = L - 2;  // first index of an odd row
    std::int64_t shiftHalves = 0;
    int q = static_cast<int>(type);
    const double rowX = std::cos(A);
    const double rowY = std::sin(A);
    const double centreX = x + I;
    const double centreY = y + J;

    for (std::int32_t i = 0; i < K && !overflowed_; ++i) {
        double originX = x;
        double originY = y;
        if (f < 0.001) {
            originX += i * rowDistance * rowX;
            originY += i * rowDistance * rowY;
        } else {
            originX += i * rowDistance * std::cos(A + f) / std::sin(f);
            originY += i * rowDistance * std::sin(A + f) / std::sin(f);
        }

        RowSpan row;
        if (i % 2 == 0) {
            row = RowSpan{0, even - 1, 0.0, true};
        } else {
            switch (type) {
            case MatrixType::Grid: row = RowSpan{even - 1, 0, 0, false}; break;
            case MatrixType::FewerOdd: row = RowSpan{odd, 0, 0, false}; break;
            case MatrixType::MoreOdd: row = RowSpan{even - 1, -1, 0, false}; break;
            case MatrixType::Triangle:
                // The row starts where the row before left off; only then does it shrink.
                row = RowSpan{odd, -1, 0, false};
                odd -= 1;
                even -= 1;
                shiftHalves += 1;
                break;
            case MatrixType::ShiftOne: row = RowSpan{even - 1, 0, 0, false}; q = 1; break;
            case MatrixType::ShiftOther: row = RowSpan{odd, -1, 0, false}; q = 3; break;
            }
            row.shift = q % 2 != 0 ? 0.5 : 0.0;
        }

        const double base = shiftHalves / 2.0 + row.shift;
        const std::int64_t direction = row.upward ? 1 : -1;
        const std::int64_t holes = (row.last - row.first) * direction + 1;
        for (std::int64_t n = 0, k = row.first; n < holes && !overflowed_; ++n, k += direction) {
            const double along = columnPitch * (base + static_cast<double>(k));
            const double holeX = originX + along * rowX;
            const double holeY = originY + along * rowY;
            if (!circleLimit || std::hypot(centreX - holeX, centreY - holeY) < R)
                MakeHole(line, ToPulses(holeX, holeY));
        }
        if (CPunchPoint* last = context_.program.Last())
            last->StopAfter = 1;

        if (i % 2 == 0 && type == MatrixType::Triangle) {
            even -= 1;
            odd -= 1;
            shiftHalves += 1;
        }
    }
    if (CPunchPoint* last = context_.program.Last())
        last->StopAfter = 1;
}

} // namespace vantor
