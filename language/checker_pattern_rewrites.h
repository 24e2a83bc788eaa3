// The moves and arcs into which the checker turns arcs with incremental end points, orthogonal
// matrices, hole circles and hole arcs.
#pragma once

#include "language/program_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

// A program holds at most 100,000 statements. A circle or arc pattern stops once the checked
// lines pass that, so a runaway count (P2000000000) ends in the statement limit of the parser
// instead of exhausting memory; no program that can load is affected.
inline constexpr std::size_t kCheckedLineLimit = 100001;

// Sweep in degrees of the arc from the start point (the origin) around the centre (i, j) to the
// end point (u, v); nullopt when the end point is not on the circle through the start point.
// An end point equal to the start point gives 0, which later stages read as a full circle.
std::optional<double> ArcSweepDegrees(bool clockwise, double i, double j, double u, double v);

// The relative rapid move "G00X..Y.." from the start of an orthogonal matrix (code 60 to 65) to
// its last hole. `holesPerRow` (L) must not be 1 for codes 61 to 65, nor `rows` (K) 1 for 63.
std::string MatrixEndMove(int code, double u, double v, std::int32_t holesPerRow, std::int32_t rows);

// Concentric circles or arcs around the centre at (i, j) from the current point.
struct ConcentricHoles {
    bool clockwiseFirst = true;  // G66/G68 (and M) start clockwise, G67/G69 counter-clockwise
    double i = 0;
    double j = 0;
    double r = 0;    // radial step from one circle or arc to the next
    double d = 0;    // arc angle in degrees (arcs only)
    std::int32_t p = 0;  // number of circles or arcs
    std::int32_t q = 0;  // more holes on each next one
    std::int32_t l = 0;  // holes on the first one
};

// Hole circles: each a full circle given by its centre offset, stepping outward by r.
void AppendHoleCircles(const ConcentricHoles& holes, std::int32_t number, LineList& lines);
// Hole arcs: arcs of d degrees zigzagging outward, alternately in both directions.
void AppendHoleArcs(const ConcentricHoles& holes, std::int32_t number, LineList& lines);

} // namespace vantor
