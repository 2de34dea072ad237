// Where a round body touches a convex polygon: straight over it a radius above its top, beside
// a corner less (the round side), along a slope where the slope meets the round side, nowhere
// beyond reach; checked against a dense search of the disc's places on a few shapes.
#include <gtest/gtest.h>

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::sqrt, std::hypot

#include "run/objects/ShapeExtent.h"  // run::ShapePoint, run::discReachOverBand, run::extentOverBand

namespace {

using run::ShapePoint;

constexpr float kRadius = 20.f;

// A 40 x 40 block from (100, 0) to (140, 40), corners in order.
const ShapePoint kBlock[] = {{100, 0}, {140, 0}, {140, 40}, {100, 40}};
// A ramp rising from (0, 0) to (100, 50) over a flat bottom.
const ShapePoint kRamp[] = {{0, 0}, {100, 0}, {100, 50}};
// A wall piece with slanted sides, as the walls' spikes make them.
const ShapePoint kSpike[] = {{200, 100}, {210, 80}, {220, 100}, {210, 130}};

struct ReachCase {
    const char* what;
    const ShapePoint* corners;
    int count;
    float from, to;  ///< the disc centre's x band
    bool touches;
    float low, high;
};

/// Distance from (x, y) to the polygon's boundary, and whether the point is inside.
float distanceTo(const ShapePoint* c, int n, float x, float y, bool* inside) {
    float best = 1e9f;
    bool in = true;
    for (int i = 0; i < n; ++i) {
        const ShapePoint p = c[i], q = c[(i + 1) % n];
        const float ex = q.x - p.x, ey = q.y - p.y;
        const float t = std::max(0.f, std::min(1.f, ((x - p.x) * ex + (y - p.y) * ey) / (ex * ex + ey * ey)));
        best = std::min(best, std::hypot(x - (p.x + t * ex), y - (p.y + t * ey)));
        if (ex * (y - p.y) - ey * (x - p.x) < 0.f) in = false;  // right of a counter-clockwise edge
    }
    *inside = in;
    return best;
}

TEST(ShapeExtent, ADiscTouchesAPolygonWhereItsRoundSideMeetsIt) {
    const float corner = std::sqrt(kRadius * kRadius - 10.f * 10.f);  // 10 points beside a corner
    const ReachCase cases[] = {
        {"straight over the block", kBlock, 4, 110, 120, true, -kRadius, 40 + kRadius},
        {"band reaching over its left corner", kBlock, 4, 80, 100, true, -kRadius, 40 + kRadius},
        {"10 points left of its corner", kBlock, 4, 85, 90, true, -corner, 40 + corner},
        {"10 points right of its corner", kBlock, 4, 150, 150, true, -corner, 40 + corner},
        {"just out of reach", kBlock, 4, 60, 79.9f, false, 0, 0},
        {"out of reach on the right", kBlock, 4, 160.1f, 170, false, 0, 0},
        // Over the ramp's slope (1 in 2) the disc touches where the slope's normal points at
        // its centre: a radius along the normal above the slope, sqrt(1 + 1/4) radii straight up.
        {"over the ramp's slope", kRamp, 3, 50, 50, true, -kRadius, 25 + kRadius * std::sqrt(1.25f)},
    };
    for (const ReachCase& c : cases) {
        float low = -777.f, high = 777.f;
        const bool touches = run::discReachOverBand(c.corners, c.count, c.from, c.to, kRadius, &low, &high);
        ASSERT_EQ(c.touches, touches) << c.what;
        if (!c.touches) {
            EXPECT_EQ(-777.f, low) << c.what << ": left as it was";
            EXPECT_EQ(777.f, high) << c.what << ": left as it was";
            continue;
        }
        EXPECT_NEAR(c.low, low, 1e-3f) << c.what;
        EXPECT_NEAR(c.high, high, 1e-3f) << c.what;
    }
    float low = 0.f, high = 0.f;
    EXPECT_FALSE(run::discReachOverBand(kBlock, 2, 100, 120, kRadius, &low, &high)) << "fewer than 3 corners";
    EXPECT_FALSE(run::discReachOverBand(nullptr, 4, 100, 120, kRadius, &low, &high)) << "no corners";
}

TEST(ShapeExtent, AgreesWithADenseSearchOfTheDiscsPlaces) {
    struct Shape {
        const ShapePoint* corners;
        int count;
    };
    const Shape shapes[] = {{kBlock, 4}, {kRamp, 3}, {kSpike, 4}};
    for (const Shape& shape : shapes) {
        for (float from = -30.f; from < 260.f; from += 7.f) {
            const float to = from + 4.f;  // one frame of scroll
            float expectLow = 1e9f, expectHigh = -1e9f;
            for (float x = from; x <= to; x += 0.25f) {
                for (float y = -100.f; y <= 200.f; y += 0.05f) {
                    bool inside = false;
                    if (distanceTo(shape.corners, shape.count, x, y, &inside) > kRadius && !inside) continue;
                    expectLow = std::min(expectLow, y);
                    expectHigh = std::max(expectHigh, y);
                }
            }
            float low = 0.f, high = 0.f;
            const bool touches = run::discReachOverBand(shape.corners, shape.count, from, to, kRadius, &low, &high);
            ASSERT_EQ(expectLow <= expectHigh, touches) << "band " << from << ".." << to;
            if (!touches) continue;
            EXPECT_NEAR(expectLow, low, 0.1f) << "band " << from << ".." << to;
            EXPECT_NEAR(expectHigh, high, 0.1f) << "band " << from << ".." << to;
        }
    }
}

TEST(ShapeExtent, ExtentOverABandFollowsASlope) {
    float low = 0.f, high = 0.f;
    ASSERT_TRUE(run::extentOverBand(kRamp, 3, 40, 60, &low, &high));
    EXPECT_FLOAT_EQ(0.f, low);
    EXPECT_FLOAT_EQ(30.f, high) << "the ramp's height at x = 60, not its top";
    EXPECT_FALSE(run::extentOverBand(kRamp, 3, 120, 130, &low, &high)) << "beside the ramp";
}

}  // namespace
