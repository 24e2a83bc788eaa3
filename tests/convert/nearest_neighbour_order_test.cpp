// Nearest-neighbour ordering of hole centres: the path it gives, and the same choices as a plain
// search over every remaining point.
#include "convert/nearest_neighbour_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vantor {
namespace {

// The reference: at each step, scan every point not yet visited.
std::vector<std::size_t> ByFullScan(const std::vector<PlanePoint>& points, PlanePoint start)
{
    std::vector<bool> visited(points.size(), false);
    std::vector<std::size_t> order;
    PlanePoint at = start;
    for (std::size_t step = 0; step < points.size(); ++step) {
        // The index points.size() means that no candidate has been found yet in this step.
        std::size_t best = points.size();
        double bestDistance = 0.0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double d = std::hypot(points[i].x - at.x, points[i].y - at.y);
            // The strict comparison keeps the lower index when two points are equally near, and
            // this is the tie rule the tested function has to share. The first unvisited point is
            // taken whatever its distance.
            if (!visited[i] && (best == points.size() || d < bestDistance)) {
                best = i;
                bestDistance = d;
            }
        }
        visited[best] = true;
        order.push_back(best);
        at = points[best];
    }
    return order;
}

double PathLength(const std::vector<PlanePoint>& points, const std::vector<std::size_t>& order, PlanePoint start)
{
    // The way from the start to the first point counts as well.
    double length = 0.0;
    PlanePoint at = start;
    for (const std::size_t i : order) {
        length += std::hypot(points[i].x - at.x, points[i].y - at.y);
        at = points[i];
    }
    return length;
}

TEST(NearestNeighbourOrder, VisitsTheNearestRemainingPointEachTime)
{
    struct Case {
        const char* name;
        std::vector<PlanePoint> points;
        PlanePoint start;
        std::vector<std::size_t> order;
    };
    // In the zigzag row the walk goes from (0, 10) to (1, 11) and (2, 10), 1.41 each. Then (99,
    // 11) is 97.0 away and (100, 10) is 98, so index 3 comes before 1. Equal points follow each
    // other because the second is at distance 0.
    const Case cases[] = {
        {"none", {}, {0, 0}, {}},
        {"one", {{5, 5}}, {0, 0}, {0}},
        {"a row given backwards", {{30, 0}, {20, 0}, {10, 0}}, {0, 0}, {2, 1, 0}},
        {"from the far end", {{30, 0}, {20, 0}, {10, 0}}, {40, 0}, {0, 1, 2}},
        {"a zigzag becomes a sweep", {{0, 10}, {100, 10}, {1, 11}, {99, 11}, {2, 10}}, {0, 0}, {0, 2, 4, 3, 1}},
        {"duplicates one after the other", {{5, 5}, {9, 9}, {5, 5}}, {0, 0}, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestNeighbourOrder(c.points, c.start), c.order) << c.name;
    }
}

TEST(NearestNeighbourOrder, MatchesAFullScanOnScatteredAndClusteredPoints)
{
    // The fixed seed repeats the same points on each run with a given library, so a failure can be
    // reproduced.
    std::mt19937 random(20240519);
    std::uniform_real_distribution<double> plate(0.0, 1200.0);
    std::uniform_real_distribution<double> cluster(0.0, 3.0);
    std::vector<PlanePoint> points;
    for (int i = 0; i < 1500; ++i) {
        points.push_back({plate(random), plate(random)});
    }
    // A quarter of the 2000 points crowd into a 3 x 3 corner of a 1200 x 1200 plate, which tests
    // the search at very uneven densities.
    for (int i = 0; i < 500; ++i) {
        points.push_back({600.0 + cluster(random), 20.0 + cluster(random)});
    }
    const PlanePoint start{0.0, 0.0};

    const std::vector<std::size_t> order = NearestNeighbourOrder(points, start);

    EXPECT_EQ(order, ByFullScan(points, start));
}

TEST(NearestNeighbourOrder, DecidesTiesOnAGridByTheInputOrder)
{
    // A hole matrix drawn column by column: every hole has up to four neighbours at the same pitch.
    std::vector<PlanePoint> points;
    // Multiples of 12.5 are exact in binary, so neighbours at one pitch have truly equal distances
    // and the ties are real.
    for (int column = 0; column < 40; ++column) {
        for (int row = 0; row < 25; ++row) {
            points.push_back({column * 12.5, row * 12.5});
        }
    }
    std::mt19937 random(7);
    // Shuffling separates input order from position. Otherwise a search that broke ties by row or
    // column could pass.
    std::shuffle(points.begin(), points.end(), random);
    const PlanePoint start{100.0, 100.0};

    const std::vector<std::size_t> order = NearestNeighbourOrder(points, start);

    EXPECT_EQ(order, ByFullScan(points, start));
    // The shuffled drawing order crosses the plate at nearly every hole; the walk mostly moves by
    // one pitch.
    std::vector<std::size_t> drawingOrder(points.size());
    for (std::size_t i = 0; i < drawingOrder.size(); ++i) {
        drawingOrder[i] = i;
    }
    // A walk of single pitches through the 1000 holes is about 12500 long, so the limit of 18750
    // leaves room for some longer jumps.
    EXPECT_LT(PathLength(points, order, start), 1.5 * 12.5 * static_cast<double>(points.size()));
    EXPECT_LT(10.0 * PathLength(points, order, start), PathLength(points, drawingOrder, start));
}

TEST(NearestNeighbourOrder, VisitsEveryPointEvenWithoutANumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The full scan is no reference here: it would take index 0 first, and no distance compares as
    // less than NaN. The finite points must come first, nearest first, while the order of the
    // other four is left open.
    const std::vector<PlanePoint> points = {{nan, 1}, {1, 1}, {inf, 0}, {2, 2}, {0, -inf}, {nan, nan}};

    std::vector<std::size_t> order = NearestNeighbourOrder(points, {0, 0});

    ASSERT_EQ(order.size(), points.size());
    EXPECT_EQ(order[0], 1u);
    EXPECT_EQ(order[1], 3u);
    // Sorting turns the check into one for completeness: each index occurs exactly once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
}

TEST(NearestNeighbourOrder, AllPointsInOnePlace)
{
    // With all distances equal and an extent of zero in both directions, only completeness is
    // checked, not the order.
    const std::vector<PlanePoint> points(1000, PlanePoint{7, 7});

    std::vector<std::size_t> order = NearestNeighbourOrder(points, {0, 0});

    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(order[i], i);
    }
}

} // namespace
} // namespace vantor
