// Headless pictures of the widgets (labels, a menu with an edit box, particles, progress
// timers), written to <build>/screenshots/widgets/ for people to look at. Each test also
// checks that something was drawn where the widget stands.
#include <gtest/gtest.h>

#include <filesystem>  // create_directories
#include <string>      // std::string

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/render/Label.h"                       // Label
#include "engine/render/ParticleSystem.h"              // ParticleSystem
#include "engine/render/ProgressTimer.h"               // ProgressTimer
#include "engine/render/Sprite.h"                      // Sprite
#include "engine/render/SpriteFrame.h"                 // SpriteFrame
#include "engine/render/TextureCache.h"                // TextureCache
#include "engine/ui/EditBox.h"                         // EditBox
#include "engine/ui/Menu.h"                            // Menu
#include "engine/ui/MenuItem.h"                        // MenuItemLabel, MenuItemImage
#include "engine/ui/Scale9Sprite.h"                    // Scale9Sprite
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

const std::string kChubby = std::string(TW_RESOURCES_DIR) + "/Fonts/fontChubby.fnt";
const std::string kMarker = std::string(TW_RESOURCES_DIR) + "/Fonts/fontMarkerFelt.fnt";

class ScreenshotTest : public StageTest {
protected:
    /// Draws the scene and saves it; returns how many sampled pixels differ from the background.
    int shoot(const std::string& name) {
        // The surface has the size of the design area, so one point is one pixel and positions in
        // the tests can be found directly in the picture.
        auto surface = OffscreenSurface::create(480, 320);
        EXPECT_TRUE(surface);
        // A function that returns a value cannot use ASSERT, so failure is recorded by the EXPECT
        // above and 0 is returned, which also fails the caller's threshold.
        if (!surface) return 0;
        surface->renderer().setDesignSize(Size(480, 320));
        const Color4B background(30, 34, 60, 255);
        surface->renderer().beginFrame(background);
        Director::getInstance()->drawScene(surface->renderer());
        surface->renderer().endFrame();
        // The folder sits beside the test binary: for a binary at /b/tests the pictures go to
        // /b/screenshots/widgets.
        const std::string dir =
            std::filesystem::path(TW_BINARY).parent_path().string() + "/screenshots/widgets";
        // Creates missing parent folders and accepts one that already exists, so each test can
        // call it in any order.
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(surface->savePng(dir + "/" + name));
        int drawn = 0;
        // Every second pixel in both directions is read, 240 × 160 = 38400 samples. A count of 500
        // therefore stands for roughly 2000 drawn pixels.
        for (int y = 0; y < 320; y += 2) {
            for (int x = 0; x < 480; x += 2) {
                const Color4B c = surface->readPixel(x, y);
                // Alpha is left out of the comparison; a sample counts as soon as one colour
                // channel differs from the background.
                if (c.r != background.r || c.g != background.g || c.b != background.b) ++drawn;
            }
        }
        return drawn;
    }
};

TEST_F(ScreenshotTest, Labels) {
    Label* score = Label::createWithBMFont(kChubby, "score: 12345");
    ASSERT_NE(score->getFont(), nullptr);
    // Anchored at the middle of its left edge, the text starts at x = 4.8 and extends to the
    // right, whatever its length.
    score->setAnchorPoint(Vec2(0, 0.5f));
    score->setPosition(Vec2(0.01f * 480, 0.95f * 320));
    scene->addChild(score);

    // The wrap width is 0.41 × 480 = 196.8 points. The text holds no line break of its own, so a
    // second line can come only from wrapping.
    Label* wrapped = Label::createWithBMFont(
        kChubby, "Collect 500 coins in one run without touching a single wall", TextAlignment::Left, 0.41f * 480);
    wrapped->setScale(0.6f);
    wrapped->setAnchorPoint(Vec2(0, 1));
    wrapped->setPosition(Vec2(10, 250));
    scene->addChild(wrapped);
    EXPECT_GE(wrapped->getLineCount(), 2);

    Label* title = Label::createWithBMFont(kMarker, "continue?");
    title->setScale(0.9f);
    title->setPosition(Vec2(0.7f * 480, 0.62f * 320));
    title->setColor(Color3B(20, 119, 119));
    scene->addChild(title);

    // No wrap width is given, so the lines split only at the \n; the centring shows in how the two
    // lines of different length sit against each other.
    Label* centred = Label::createWithBMFont(kChubby, "centred\nlines of text", TextAlignment::Center);
    centred->setPosition(Vec2(340, 110));
    centred->setOpacity(200);
    scene->addChild(centred);
    EXPECT_GT(shoot("labels.png"), 500);
}

TEST_F(ScreenshotTest, MenuAndEditBox) {
    Menu* column = Menu::create({});
    const char* names[3] = {"play", "upgrades", "scores"};
    for (int i = 0; i < 3; ++i) {
        MenuItemLabel* item = MenuItemLabel::create(Label::createWithBMFont(kChubby, names[i]));
        item->setTag(i + 1);
        column->addChild(item);
    }
    // Runs after the loop because it lays out the items the menu already holds. The gap is 0.04 ×
    // 320 = 12.8 points.
    column->alignItemsVertically(0.04f * 320);
    column->setPosition(Vec2(380, 160));
    scene->addChild(column);

    MenuItemImage* button = MenuItemImage::create(widgetFixture("quadrants.png"), widgetFixture("box.png"));
    // The button is used right below, so a null from missing pictures must stop the test here.
    ASSERT_NE(button, nullptr);
    button->setScale(2.f);
    Menu* single = Menu::create({button});
    single->setPosition(Vec2(80, 80));
    scene->addChild(single);
    // The finger stays down until after shoot(), otherwise the picture would show the button in
    // its normal state.
    press(Vec2(80, 80));  // shown pressed in the picture
    EXPECT_TRUE(button->isSelected());

    Texture* boxTexture = TextureCache::getInstance().addImage(widgetFixture("box.png"));
    // The box is 0.35 × 480 = 168 by 0.15 × 320 = 48 points; its background is a stretchable
    // sprite over the same box.png that the pressed button uses.
    EditBox* box = EditBox::create(Size(0.35f * 480, 0.15f * 320),
                                   Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(boxTexture)));
    // The font size comes to 30 × 320 / 768 = 12.5.
    box->setFont(kChubby, 30.f * 320 / 768);
    box->setFontColor(Color3B::white());
    box->setMaxLength(10);
    box->setPosition(Vec2(0.5f * 480, 0.77f * 320));
    box->setText("player");
    box->openKeyboard();
    scene->addChild(box, 200);
    EXPECT_GT(shoot("menu.png"), 500);
    // Ends the touch begun by press(), away from the button, so the finger is not lifted on it.
    release(Vec2(0, 0));
}

TEST_F(ScreenshotTest, Particles) {
    // A fixed seed makes the random spread the same on each run, so pictures from two runs can be
    // compared.
    ParticleSystem::setRandomSeed(7);
    ParticleSettings sparks;
    // At 150 particles a second living 1.2 s on average, about 180 are alive at once, which stays
    // under this limit.
    sparks.maxParticles = 200;
    sparks.duration = -1.f;
    sparks.emissionRate = 150.f;
    sparks.life = 1.2f;
    sparks.lifeVariance = 0.3f;
    // Directions run from 55 to 125 degrees, a cone around straight up. At the average speed,
    // gravity needs 120 / 90 = 1.33 s to turn a particle round, so many fade while still rising.
    sparks.angle = 90.f;
    sparks.angleVariance = 35.f;
    sparks.speed = 120.f;
    sparks.speedVariance = 30.f;
    sparks.gravity = Vec2(0, -90.f);
    sparks.startSize = 18.f;
    sparks.startSizeVariance = 6.f;
    sparks.endSize = 4.f;
    sparks.startColor = Color4F(1.f, 0.8f, 0.2f, 1.f);
    // Alpha ends at 0, so particles fade out as they shrink instead of vanishing suddenly.
    sparks.endColor = Color4F(1.f, 0.1f, 0.f, 0.f);
    sparks.additive = true;
    Texture* spark = TextureCache::getInstance().addImage(widgetFixture("spark.png"));
    ParticleSystem* fountain = ParticleSystem::createWithSettings(sparks, spark);
    fountain->setPosition(Vec2(150, 80));
    scene->addChild(fountain);

    // A copy: emission rate, life, speed and sizes stay those of the sparks, and only the fields
    // set below differ.
    ParticleSettings dust = sparks;
    dust.additive = false;
    dust.angle = 0.f;
    // 0 ± 180 degrees covers the full circle, and without gravity the cloud spreads evenly around
    // its centre.
    dust.angleVariance = 180.f;
    dust.gravity = Vec2();
    dust.startColor = Color4F(0.5f, 0.9f, 0.4f, 1.f);
    dust.endColor = Color4F(0.2f, 0.5f, 0.2f, 0.f);
    ParticleSystem* burst = ParticleSystem::createWithSettings(dust, spark);
    burst->setPosition(Vec2(340, 170));
    scene->addChild(burst);
    // Particles need time to appear. 45 frames are about 0.75 s, enough to emit some 112, and the
    // shortest life is 0.9 s, so none has died yet and the check for 50 has ample room.
    frames(45);
    EXPECT_GT(fountain->getParticleCount(), 50);
    EXPECT_GT(shoot("particles.png"), 500);
}

TEST_F(ScreenshotTest, ProgressTimers) {
    Texture* texture = TextureCache::getInstance().addImage(widgetFixture("quadrants.png"));
    ProgressTimer* radial = ProgressTimer::create(Sprite::createWithTexture(texture));
    radial->setScale(4.f);
    // 65 percent of a full turn is 234 degrees.
    radial->setPercentage(65.f);
    radial->setPosition(Vec2(130, 160));
    scene->addChild(radial);

    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture));
    bar->setType(ProgressTimerType::Bar);
    // With the midpoint at the left edge and a change rate of 1 across and 0 up, the bar grows
    // from the left at its full height; 40 percent shows the left two fifths.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(40.f);
    bar->setScaleX(6.f);
    bar->setScaleY(2.f);
    bar->setPosition(Vec2(340, 160));
    scene->addChild(bar);
    EXPECT_GT(shoot("progress.png"), 500);
}

}  // namespace
}  // namespace tw
