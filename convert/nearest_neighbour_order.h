// Orders points into a short drilling path: from a start, always on to the nearest point not yet
// visited.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace vantor {

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

// The indices of `points` in visiting order. Of points equally near, the one earlier in `points`
// comes first; points in the same place are visited one after the other. About O(n log n) for a
// drawing's holes (a k-d tree whose emptied branches are skipped).
std::vector<std::size_t> NearestNeighbourOrder(std::span<const PlanePoint> points, PlanePoint start);

} // namespace vantor
