// Progress timers: percentages, the actions that move them, and the drawn region of radial and
// bar timers on a picture with four coloured quadrants.
#include <gtest/gtest.h>

#include <cmath>  // std::nanf

#include "engine/actions/ProgressTo.h"                 // ProgressTo, ProgressFromTo
#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/render/ProgressTimer.h"               // ProgressTimer
#include "engine/render/Sprite.h"                      // Sprite
#include "engine/render/TextureCache.h"                // TextureCache
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

// Checks progress timers by their percentage and by the pixels they draw. makeTimer puts an
// enlarged four-colour picture into the scene, a test sets the percentage or lets actions move it,
// and render draws the scene into an offscreen surface that at and lit then read. Property changes
// show up only after another render call, so each change must be followed by one before pixels are
// read. Sample points lie well inside a quadrant, away from its blended edges.
class ProgressTimerTest : public StageTest {
protected:
    /// quadrants.png (32 px: red top-left, green top-right, blue bottom-left, yellow
    /// bottom-right) at four times its size, centred at (240, 160).
    ProgressTimer* makeTimer() {
        Texture* texture = TextureCache::getInstance().addImage(widgetFixture("quadrants.png"));
        EXPECT_NE(texture, nullptr);
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
        timer->setScale(4.f);
        timer->setPosition(Vec2(240, 160));
        scene->addChild(timer);
        return timer;
    }
    void render() {
        // The surface is made on the first call and kept, so tests that read no pixels do not
        // create one.
        if (!surface) {
            surface = OffscreenSurface::create(480, 320);
            ASSERT_TRUE(surface);
            surface->renderer().setDesignSize(Size(480, 320));
        }
        // Clears to opaque black, which lit depends on: a pixel the timer did not cover adds up to
        // 0.
        surface->renderer().beginFrame(Color4B(0, 0, 0, 255));
        // Draws without advancing time, so a percentage set by the test is what gets drawn.
        Director::getInstance()->drawScene(surface->renderer());
        surface->renderer().endFrame();
    }
    /// Colour at design point (x, y).
    Color4B at(float x, float y) { return surface->readPixel(static_cast<int>(x), static_cast<int>(320 - y)); }
    bool lit(float x, float y) { Color4B c = at(x, y); return c.r + c.g + c.b > 0; }

    std::unique_ptr<OffscreenSurface> surface;
};

TEST_F(ProgressTimerTest, PercentageIsClampedAndMovedByActions) {
    ProgressTimer* timer = makeTimer();
    EXPECT_EQ(timer->getType(), ProgressTimerType::Radial);
    EXPECT_EQ(timer->getContentSize(), Size(32, 32));
    timer->setPercentage(140.f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
    timer->setPercentage(-3.f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.f);
    timer->setPercentage(std::nanf(""));
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.f);

    // Starts from the 0 left by the checks above: 30 of 60 frames give 50.
    timer->runAction(ProgressTo::create(1.f, 100.f));
    frames(30);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.01f);
    frames(30);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);

    // Starts again from its own 0 although the timer stands at 100. Two seconds are 120 frames, so
    // the first gives 100 / 120, about 0.83.
    timer->runAction(ProgressFromTo::create(2.f, 0.f, 100.f));
    frames(1);
    EXPECT_NEAR(timer->getPercentage(), 100.f / 120.f, 0.01f);
    frames(119);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, RadialShowsTheSweptQuadrantsClockwiseFromTheTop) {
    ProgressTimer* timer = makeTimer();  // covers design x 176..304, y 96..224
    timer->setPercentage(0.f);
    render();
    EXPECT_FALSE(lit(260, 200));
    timer->setPercentage(25.f);
    render();
    const Color4B topRight = at(270, 200);
    EXPECT_EQ(topRight.g, 255) << "the first quarter is the green top-right";
    EXPECT_EQ(topRight.r, 0);
    EXPECT_FALSE(lit(270, 120)) << "bottom-right not yet";
    EXPECT_FALSE(lit(210, 200)) << "top-left not yet";
    timer->setPercentage(75.f);
    render();
    // Three quarters are swept by now: top-right, bottom-right and bottom-left.
    EXPECT_TRUE(lit(270, 120));
    EXPECT_TRUE(lit(210, 120));
    EXPECT_FALSE(lit(210, 200)) << "the last quarter (red top-left) comes last";
    // Direction alone decides which side fills first; the same 25 % that lit the green quarter now
    // lights the red one.
    timer->setReverseDirection(true);
    timer->setPercentage(25.f);
    render();
    EXPECT_EQ(at(210, 200).r, 255) << "reversed: red top-left first";
    EXPECT_FALSE(lit(270, 200));
}

TEST_F(ProgressTimerTest, BarFillsFromTheMidpointAlongTheChangingAxis) {
    ProgressTimer* timer = makeTimer();
    timer->setType(ProgressTimerType::Bar);
    // Midpoint x 0 anchors the bar at the left edge and the rate (1, 0) lets only the width follow
    // the percentage. At 50 % it covers x 176 to 240 over the full height, so both left quadrants
    // show.
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50.f);
    render();
    EXPECT_EQ(at(200, 200).r, 255) << "left half, top: red";
    EXPECT_EQ(at(200, 120).b, 255) << "left half, bottom: blue";
    EXPECT_FALSE(lit(260, 200));
    EXPECT_FALSE(lit(260, 120));
    // Type, rate and percentage stay as they were; moving the anchor to the right edge alone
    // shifts the drawn half to x 240 to 304.
    timer->setMidpoint(Vec2(1, 0));
    render();
    EXPECT_TRUE(lit(260, 200));
    EXPECT_FALSE(lit(200, 200));
}

}  // namespace
}  // namespace tw
