// A whole scene drawn by the headless backend: sprites from a sheet placed, mirrored, turned and
// faded, a batch drawn in one call, a colour layer, all stretched to a window of another shape;
// then the screenshot file holds the same pixels.
#include <gtest/gtest.h>

#include <SDL_image.h>  // IMG_Load

#include <algorithm>  // std::count
#include <vector>     // std::vector

#include "engine/actions/IntervalActions.h"           // RotateBy
#include "engine/backend/headless/HeadlessBackend.h"  // HeadlessBackend
#include "engine/core/Director.h"                     // Director
#include "engine/core/Log.h"                          // Log::recentLines
#include "engine/core/Scene.h"                        // Scene
#include "engine/io/FileUtils.h"                      // FileUtils::setSearchPaths
#include "engine/render/LayerColor.h"                 // LayerColor
#include "engine/render/Sprite.h"                     // Sprite
#include "engine/render/SpriteBatchNode.h"            // SpriteBatchNode
#include "engine/render/SpriteFrameCache.h"           // SpriteFrameCache
#include "engine/render/TextureCache.h"               // TextureCache
#include "tests/engine/render/SheetFixture.h"         // SheetFolder

namespace tw {
namespace {

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 4) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                             << ") want (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

constexpr Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGrey(40, 40, 40, 255),
    kYellow(255, 255, 0, 255);

class SpriteScene : public ::testing::Test {
protected:
    void SetUp() override {
        // "split.png": left half red, right half blue (20x10 px); "dot.png": yellow 10x10.
        const std::vector<test::SheetFrame> pixels = {
            {"split_left", 0, 0, 10, 10, 255, 0, 0}, {"split_right", 10, 0, 10, 10, 0, 0, 255},
            {"dot.png", 20, 0, 10, 10, 255, 255, 0}};
        folder.writePng("sheet.png", 32, 16, pixels);
        folder.writeSheet("sheet.plist", "sheet.png",
                          {{"split.png", 0, 0, 20, 10, 0, 0, 0}, {"dot.png", 20, 0, 10, 10, 0, 0, 0}});
        FileUtils::getInstance().setSearchPaths({folder.path()});
        ASSERT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"), 2);
        // Window 400x100 pixels, design 200x200 points: x stretched 2x, y squeezed 0.5x.
        backend = HeadlessBackend::create(400, 100);
        ASSERT_TRUE(backend);
        Director::getInstance()->setDesignResolutionSize(Size(200, 200));
    }
    void TearDown() override {
        backend.reset();
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths({});
    }
    // Pixel under design point (x, y).
    Color4B at(float x, float y) { return backend->readPixel(int(x * 2), int((200 - y) * 0.5f)); }
    Sprite* addSprite(Node* parent, const char* frame, Vec2 position) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        if (!s) return nullptr;
        s->setPosition(position);
        parent->addChild(s);
        return s;
    }
    test::SheetFolder folder;
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(SpriteScene, DrawsPlacedFlippedTurnedAndFadedSprites) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 40, 40, 255)), -1);
    // split.png is 20x10 points, anchored at its centre: here it covers x 20..60, y 20..40
    // at scale 2 (red 20..40, blue 40..60).
    Sprite* plain = addSprite(scene, "split.png", Vec2(40, 30));
    plain->setScale(2.f);
    Sprite* mirrored = addSprite(scene, "split.png", Vec2(40, 80));
    mirrored->setScale(2.f);
    mirrored->setFlippedX(true);
    // Turned a quarter clockwise about its centre (110, 50): its left (red) half now lies
    // above the centre, the blue half below.
    Sprite* turned = addSprite(scene, "split.png", Vec2(110, 50));
    turned->setScale(2.f);
    turned->setRotation(90.f);
    // Opacity cascades: a half-transparent parent makes its opaque yellow child half yellow.
    Node* fading = Node::create();
    fading->setOpacity(128);
    scene->addChild(fading);
    Sprite* dot = addSprite(fading, "dot.png", Vec2(170, 150));
    dot->setScale(3.f);
    // A tinted sprite: yellow × (0, 255, 255) = green.
    Sprite* tinted = addSprite(scene, "dot.png", Vec2(170, 50));
    tinted->setScale(3.f);
    tinted->setColor(Color3B(0, 255, 255));
    Director::getInstance()->runWithScene(scene);
    backend->step(1);

    EXPECT_TRUE(near(at(30, 30), kRed)) << "plain, left half";
    EXPECT_TRUE(near(at(50, 30), kBlue)) << "plain, right half";
    EXPECT_TRUE(near(at(15, 30), kGrey)) << "left of the plain sprite";
    EXPECT_TRUE(near(at(40, 46), kGrey)) << "above the plain sprite";
    EXPECT_TRUE(near(at(30, 80), kBlue)) << "mirrored, left half";
    EXPECT_TRUE(near(at(50, 80), kRed)) << "mirrored, right half";
    EXPECT_TRUE(near(at(110, 62), kRed)) << "turned, above the centre";
    EXPECT_TRUE(near(at(110, 38), kBlue)) << "turned, below the centre";
    EXPECT_TRUE(near(at(90, 50), kGrey)) << "turned: nothing left where it was wide";
    EXPECT_TRUE(near(at(170, 150), Color4B(148, 148, 20, 255))) << "half yellow over grey";
    EXPECT_TRUE(near(at(170, 50), Color4B(0, 255, 0, 255))) << "tinted";

    // The screenshot file holds the same pixels.
    const std::string shot = folder.file("shot.png");
    ASSERT_TRUE(backend->saveScreenshot(shot));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 400);
    EXPECT_EQ(loaded->h, 100);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + int((200 - 30) * 0.5f) * rgba->pitch + 60 * 4;
    EXPECT_TRUE(near(Color4B(p[0], p[1], p[2], p[3]), kRed)) << "red in the file";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

// A sprite that has spun whole turns (a spin action leaves its rotation at 360) is drawn as
// it was before, pixel for pixel: the float sine of 360 degrees is not 0, and a hair off the
// axis it went through the triangle path, off the whole-pixel grid and several times dearer.
TEST_F(SpriteScene, WholeTurnsDrawAsUnturnedAndAHalfTurnAsFlippedBothWays) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 40, 40, 255)), -1);
    Sprite* sprite = addSprite(scene, "split.png", Vec2(60.3f, 101.7f));  // off the pixel grid
    sprite->setScale(2.f);
    Director::getInstance()->runWithScene(scene);
    auto frame = [&] {
        backend->step(1);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x) {
                const Color4B c = backend->readPixel(x, y);
                pixels.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return pixels;
    };
    const std::vector<uint32_t> unturned = frame();
    const struct {
        float rotation;
        bool flipped;
    } cases[] = {{360.f, false}, {-360.f, false}, {720.f, false}, {180.f, true}, {-180.f, true}};
    for (const auto& c : cases) {
        sprite->setRotation(0.f);
        sprite->setFlippedX(c.flipped);
        sprite->setFlippedY(c.flipped);
        const std::vector<uint32_t> expected = frame();
        sprite->setFlippedX(false);
        sprite->setFlippedY(false);
        sprite->setRotation(c.rotation);
        EXPECT_TRUE(frame() == expected) << "turned " << c.rotation << " degrees";
        EXPECT_EQ(sprite->getRotation(), c.rotation) << "the rotation itself is kept";
    }
    sprite->setRotation(0.f);
    sprite->runAction(RotateBy::create(0.3f, 360.f));
    backend->step(30);
    EXPECT_TRUE(frame() == unturned) << "after a whole spin, rotation " << sprite->getRotation();
}

TEST_F(SpriteScene, HalfTurnedSpriteCutAtTheOutputsEdgeShowsItsOwnPart) {
    // split.png turned half round: blue on the left, red on the right. It is 40 points wide at
    // x -10..30, so its left quarter (blue) is off the output.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 40, 40, 255)), -1);
    Sprite* sprite = addSprite(scene, "split.png", Vec2(10, 100));
    sprite->setScale(2.f);
    sprite->setRotation(180.f);
    Director::getInstance()->runWithScene(scene);
    backend->step(1);
    EXPECT_TRUE(near(at(2, 100), kBlue)) << "the blue quarter left on the output";
    EXPECT_TRUE(near(at(7, 100), kBlue)) << "the blue quarter left on the output";
    EXPECT_TRUE(near(at(13, 100), kRed)) << "the red half";
    EXPECT_TRUE(near(at(28, 100), kRed)) << "the red half";
    EXPECT_TRUE(near(at(33, 100), kGrey)) << "right of the sprite";
}

TEST_F(SpriteScene, BatchDrawsItsChildrenInOneCall) {
    Scene* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 3);
    ASSERT_NE(batch, nullptr);
    scene->addChild(batch);
    for (int i = 0; i < 3; ++i) addSprite(batch, i == 1 ? "split.png" : "dot.png", Vec2(30.f + 60 * i, 100));
    batch->getChildren()[2]->setZOrder(-1);  // reordering inside the batch keeps one call
    Director::getInstance()->runWithScene(scene);
    backend->step(1);
    EXPECT_EQ(backend->renderer().drawCallsLastFrame(), 1);
    EXPECT_EQ(backend->renderer().trianglesLastFrame(), 6);
    EXPECT_TRUE(near(at(30, 100), kYellow));
    EXPECT_TRUE(near(at(85, 100), kRed));
    EXPECT_TRUE(near(at(150, 100), kYellow));
}

TEST_F(SpriteScene, BatchTakesEmptySpritesAndRefusesForeignOnesOnceWithoutAborting) {
    // What a missing sheet file leaves: empty sprites for its frames, or a frame of the same name
    // found in another sheet. Neither may stop the game; one line says it.
    folder.writePng("other.png", 8, 8, {{"o", 0, 0, 8, 8, 0, 255, 0}});
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 3);
    ASSERT_NE(batch, nullptr);
    Log::clearRecent();
    for (int i = 0; i < 3; ++i) batch->addChild(Sprite::create());
    EXPECT_EQ(batch->getChildren().size(), 3u) << "empty sprites are taken";
    EXPECT_EQ(Log::recentLines(), "");
    for (int i = 0; i < 3; ++i) batch->addChild(Sprite::create("other.png"));
    EXPECT_EQ(batch->getChildren().size(), 3u) << "sprites of another texture are refused";
    const std::string lines = Log::recentLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << "the other texture's load and one refusal: " << lines;
    EXPECT_NE(lines.find("SPRITEBATCH: refused"), std::string::npos) << lines;
    batch->addChild(Node::create());
    EXPECT_EQ(Log::recentLines(), lines) << "said once per batch";
}

}  // namespace
}  // namespace tw
