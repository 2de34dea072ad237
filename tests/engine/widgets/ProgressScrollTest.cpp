// Progress-timer geometry (radial fan, bar rectangle) and scroll motion along one axis.
#include <gtest/gtest.h>

#include <cmath>   // std::fabs
#include <vector>  // std::vector

#include "engine/render/ProgressShape.h"
#include "engine/ui/ScrollAxis.h"

namespace tw {
namespace {

/// Area of a triangle fan (fan[0] the centre), in unit-square units.
float fanArea(const std::vector<Vec2>& fan) {
    float area = 0.f;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

TEST(RadialProgress, SweepsClockwiseFromTwelveOClock) {
    std::vector<Vec2> fan;
    const Vec2 centre(0.5f, 0.5f);
    radialProgressFan(0.f, centre, false, &fan);
    EXPECT_LT(fan.size(), 3u);

    radialProgressFan(25.f, centre, false, &fan);
    ASSERT_EQ(fan.size(), 4u);  // centre, top middle, top-right corner, right middle
    EXPECT_EQ(fan[1], Vec2(0.5f, 1.f));
    EXPECT_EQ(fan[2], Vec2(1.f, 1.f));
    EXPECT_NEAR(fan[3].x, 1.f, 1e-5f);
    EXPECT_NEAR(fan[3].y, 0.5f, 1e-5f);

    // Reversed: the same quarter on the left side.
    radialProgressFan(25.f, centre, true, &fan);
    EXPECT_NEAR(fan.back().x, 0.f, 1e-5f);
    EXPECT_EQ(fan[2], Vec2(0.f, 1.f));

    const struct { float percent; float area; } cases[] = {
        {12.5f, 0.125f}, {25.f, 0.25f}, {50.f, 0.5f}, {62.5f, 0.625f}, {100.f, 1.f}, {150.f, 1.f}};
    for (const auto& c : cases) {
        radialProgressFan(c.percent, centre, false, &fan);
        EXPECT_NEAR(fanArea(fan), c.area, 1e-4f) << c.percent << "%";
    }
    // An off-centre midpoint still covers the picture at 100 %.
    radialProgressFan(100.f, Vec2(0.2f, 0.7f), false, &fan);
    EXPECT_NEAR(fanArea(fan), 1.f, 1e-4f);
}

TEST(BarProgress, MidpointAndChangeRate) {
    Vec2 lo, hi;
    // Fill from the left (midpoint 0, rate (1,0)): x grows, y always whole.
    barProgressRect(30.f, Vec2(0, 0), Vec2(1, 0), &lo, &hi);
    EXPECT_NEAR(lo.x, 0.f, 1e-6f);
    EXPECT_NEAR(hi.x, 0.3f, 1e-6f);
    EXPECT_NEAR(lo.y, 0.f, 1e-6f);
    EXPECT_NEAR(hi.y, 1.f, 1e-6f);
    // From the right.
    barProgressRect(30.f, Vec2(1, 0), Vec2(1, 0), &lo, &hi);
    EXPECT_NEAR(lo.x, 0.7f, 1e-6f);
    EXPECT_NEAR(hi.x, 1.f, 1e-6f);
    // From the middle outwards.
    barProgressRect(50.f, Vec2(0.5f, 0.5f), Vec2(1, 0), &lo, &hi);
    EXPECT_NEAR(lo.x, 0.25f, 1e-6f);
    EXPECT_NEAR(hi.x, 0.75f, 1e-6f);
    // Out-of-range percentages clamp.
    barProgressRect(-20.f, Vec2(0, 0), Vec2(1, 0), &lo, &hi);
    EXPECT_NEAR(hi.x, 0.f, 1e-6f);
    barProgressRect(250.f, Vec2(0, 0), Vec2(1, 1), &lo, &hi);
    EXPECT_NEAR(hi.x, 1.f, 1e-6f);
    EXPECT_NEAR(hi.y, 1.f, 1e-6f);
}

TEST(ScrollAxis, DragWithinRangeAndRubberBandBeyond) {
    ScrollAxis axis;
    axis.setRange(-100.f, 0.f);
    axis.setOffset(-50.f);
    axis.beginDrag();
    axis.drag(20.f);
    EXPECT_FLOAT_EQ(axis.offset(), -30.f);
    axis.drag(40.f);  // 30 inside, 10 beyond at half rate
    EXPECT_FLOAT_EQ(axis.offset(), 5.f);
    axis.step();
    axis.endDrag();
    for (int i = 0; i < 120 && axis.isMoving(); ++i) axis.step();
    EXPECT_FLOAT_EQ(axis.offset(), 0.f);  // bounced back to the end
    EXPECT_FALSE(axis.isMoving());
}

TEST(ScrollAxis, FlingDeceleratesAndStopsInsideTheRange) {
    ScrollAxis axis;
    axis.setRange(-1000.f, 0.f);
    axis.setOffset(-900.f);
    axis.beginDrag();
    axis.drag(10.f);
    axis.endDrag();
    float previousSpeed = 1e9f, previous = axis.offset();
    int frames = 0;
    while (axis.isMoving() && frames < 600) {
        axis.step();
        const float speed = axis.offset() - previous;
        EXPECT_LE(speed, previousSpeed + 1e-4f);
        EXPECT_GE(speed, 0.f);
        previousSpeed = speed;
        previous = axis.offset();
        ++frames;
    }
    EXPECT_FALSE(axis.isMoving());
    // 10 points a frame decaying by 0.95 a frame: 10 / (1 - 0.95) = 200 points in all.
    EXPECT_NEAR(axis.offset(), -900.f + 200.f, 15.f);

    // A finger that rests for a frame before lifting throws nothing.
    axis.beginDrag();
    axis.drag(10.f);
    axis.step();
    axis.step();
    axis.endDrag();
    EXPECT_FALSE(axis.isMoving());
}

TEST(ScrollAxis, ShortContentAndTimedMoves) {
    ScrollAxis axis;
    axis.setRange(50.f, 0.f);  // content shorter than the view: one allowed offset
    EXPECT_FLOAT_EQ(axis.maxOffset(), 50.f);
    axis.setOffset(50.f);
    axis.beginDrag();
    axis.drag(-40.f);
    axis.endDrag();
    for (int i = 0; i < 120 && axis.isMoving(); ++i) axis.step();
    EXPECT_FLOAT_EQ(axis.offset(), 50.f);

    axis.animateTo(-20.f, 12);
    int frames = 0;
    while (axis.isMoving()) { axis.step(); ++frames; }
    EXPECT_EQ(frames, 12);
    EXPECT_FLOAT_EQ(axis.offset(), -20.f);
}

}  // namespace
}  // namespace tw
