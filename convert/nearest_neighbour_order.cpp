// Nearest-neighbour ordering over an implicit k-d tree with removal.
#include "convert/nearest_neighbour_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace vantor {
namespace {

// The tree is the array `order_` itself: a node is a range whose middle element is its point, the
// halves before and after the middle are its children. Per-node data is kept at the middle's
// position, which no other node shares.
class PointTree {
public:
    explicit PointTree(std::vector<PlanePoint> points)
        : points_(std::move(points)), order_(points_.size()), axis_(points_.size()),
          alive_(points_.size()), removed_(points_.size(), 0)
    {
        for (std::size_t i = 0; i < order_.size(); ++i) {
            order_[i] = i;
        }
        Build(0, order_.size());
        positionOf_.resize(order_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) {
            positionOf_[order_[i]] = i;
        }
    }

    const PlanePoint& Point(std::size_t index) const { return points_[index]; }

    // The nearest point still in the tree; the tree must not be empty.
    std::size_t Nearest(PlanePoint from) const
    {
        Best best;
        Search(0, order_.size(), from, best);
        return order_[best.position];
    }

    void Remove(std::size_t point) { RemoveAt(0, order_.size(), positionOf_[point]); }

private:
    struct Best {
        double distance = std::numeric_limits<double>::infinity();
        std::size_t position = 0;
        bool found = false;
    };

    double Coordinate(std::size_t position, int axis) const
    {
        const PlanePoint& p = points_[order_[position]];
        return axis == 0 ? p.x : p.y;
    }

    // Splits along the axis the range spreads most in; ties keep the input order.
    void Build(std::size_t low, std::size_t high)
    {
        if (low >= high) {
            return;
        }
        const std::size_t middle = low + (high - low) / 2;
        const int axis = WiderAxis(low, high);
        std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(low),
                         order_.begin() + static_cast<std::ptrdiff_t>(middle),
                         order_.begin() + static_cast<std::ptrdiff_t>(high),
                         [&](std::size_t a, std::size_t b) {
                             const double ca = axis == 0 ? points_[a].x : points_[a].y;
                             const double cb = axis == 0 ? points_[b].x : points_[b].y;
                             return ca < cb || (ca == cb && a < b);
                         });
        axis_[middle] = static_cast<std::uint8_t>(axis);
        alive_[middle] = high - low;
        Build(low, middle);
        Build(middle + 1, high);
    }

    int WiderAxis(std::size_t low, std::size_t high) const
    {
        double minX = std::numeric_limits<double>::infinity();
        double maxX = -minX;
        double minY = minX;
        double maxY = -minX;
        for (std::size_t i = low; i < high; ++i) {
            const PlanePoint& p = points_[order_[i]];
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return (maxY - minY) > (maxX - minX) ? 1 : 0;
    }

    void Search(std::size_t low, std::size_t high, PlanePoint from, Best& best) const
    {
        if (low >= high) {
            return;
        }
        const std::size_t middle = low + (high - low) / 2;
        if (alive_[middle] == 0) {
            return;
        }
        const int axis = axis_[middle];
        if (!removed_[middle]) {
            const PlanePoint& p = points_[order_[middle]];
            const double dx = p.x - from.x;
            const double dy = p.y - from.y;
            // Points at infinity are still visited, last.
            const double distance = std::min(dx * dx + dy * dy, std::numeric_limits<double>::max());
            const bool nearer = distance < best.distance ||
                                (distance == best.distance && order_[middle] < order_[best.position]);
            if (!best.found || nearer) {
                best = {distance, middle, true};
            }
        }
        const double offset = (axis == 0 ? from.x : from.y) - Coordinate(middle, axis);
        const bool nearIsLow = offset <= 0.0;
        if (nearIsLow) {
            Search(low, middle, from, best);
        } else {
            Search(middle + 1, high, from, best);
        }
        // The far half can only hold a nearer point, or one as near and earlier, when the
        // splitting line is no farther than the best so far.
        if (!best.found || offset * offset <= best.distance) {
            if (nearIsLow) {
                Search(middle + 1, high, from, best);
            } else {
                Search(low, middle, from, best);
            }
        }
    }

    void RemoveAt(std::size_t low, std::size_t high, std::size_t position)
    {
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            --alive_[middle];
            if (position == middle) {
                removed_[middle] = 1;
                return;
            }
            if (position < middle) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
    }

    std::vector<PlanePoint> points_;
    std::vector<std::size_t> order_;
    std::vector<std::uint8_t> axis_;
    std::vector<std::size_t> alive_;
    std::vector<std::uint8_t> removed_;
    std::vector<std::size_t> positionOf_;
};

// Points in one place, each group in input order, the groups in the order of their first point:
// a place is visited once, with all its points one after the other.
std::vector<std::vector<std::size_t>> GroupByPlace(const std::vector<PlanePoint>& points)
{
    std::vector<std::size_t> sorted(points.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sorted[i] = i;
    }
    const auto before = [&](std::size_t a, std::size_t b) {
        if (points[a].x != points[b].x) {
            return points[a].x < points[b].x;
        }
        if (points[a].y != points[b].y) {
            return points[a].y < points[b].y;
        }
        return a < b;
    };
    std::sort(sorted.begin(), sorted.end(), before);
    std::vector<std::vector<std::size_t>> places;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const PlanePoint& p = points[sorted[i]];
        const bool samePlace = i > 0 && p.x == points[sorted[i - 1]].x && p.y == points[sorted[i - 1]].y;
        if (!samePlace) {
            places.emplace_back();
        }
        places.back().push_back(sorted[i]);
    }
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    return places;
}

} // namespace

std::vector<std::size_t> NearestNeighbourOrder(std::span<const PlanePoint> points, PlanePoint start)
{
    std::vector<std::size_t> visit;
    if (points.empty()) {
        return visit;
    }
    visit.reserve(points.size());
    // A coordinate that is not a number ("nan" in a drawing) would leave the points without an
    // order to split them by; it counts as infinitely far.
    std::vector<PlanePoint> comparable(points.begin(), points.end());
    for (PlanePoint& p : comparable) {
        p.x = std::isnan(p.x) ? std::numeric_limits<double>::infinity() : p.x;
        p.y = std::isnan(p.y) ? std::numeric_limits<double>::infinity() : p.y;
    }
    const std::vector<std::vector<std::size_t>> places = GroupByPlace(comparable);
    std::vector<PlanePoint> distinct;
    distinct.reserve(places.size());
    for (const std::vector<std::size_t>& place : places) {
        distinct.push_back(comparable[place.front()]);
    }
    PointTree tree(std::move(distinct));
    PlanePoint current = start;
    for (std::size_t left = places.size(); left > 0; --left) {
        const std::size_t next = tree.Nearest(current);
        visit.insert(visit.end(), places[next].begin(), places[next].end());
        tree.Remove(next);
        current = tree.Point(next);
    }
    return visit;
}

} // namespace vantor
