// A steady frame allocates nothing: running actions, scheduled call-backs, timed call-backs, the
// autorelease drain, touch dispatch and a label's new text reuse their storage once warmed up.
//
// This file replaces malloc and its relatives in the tests_engine program with counting ones
// (they only count; allocation itself is glibc's), so what C and SDL allocate counts as well.
// Keep it the only such replacement.
#include <vector>  // std::vector

#include "bench/AllocationCounter.h"  // allocation_counter::count (counts every malloc)
#include "engine/actions/Actions.h"
#include "engine/backend/headless/OffscreenSurface.h"  // drawing frames for real
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace tw::test {
namespace {

/// A 480 x 320 offscreen target drawing the 480 x 320 design.
std::unique_ptr<OffscreenSurface> smallTarget() {
    std::unique_ptr<OffscreenSurface> target = OffscreenSurface::create(480, 320);
    if (target) target->renderer().setDesignSize(Size(480, 320));
    return target;
}

class Player : public Layer {
public:
    static Player* create() { return createAndInit<Player>(); }
    bool onTouchBegan(const Touch&) override { return true; }
    void onTouchEnded(const Touch&) override { ++taps; }
    void tick(float dt) { elapsed += dt; }
    int taps = 0;
    float elapsed = 0;
};

TEST_F(EngineTest, SteadyFramesAllocateNothing) {
    if (!allocation_counter::kCounting) GTEST_SKIP() << "the sanitizer owns malloc in this build";
    Player* layer = Player::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    layer->schedule(&Player::tick);
    int calls = 0;
    layer->schedule([&calls](float) { ++calls; }, "clock", 1.f);
    for (int i = 0; i < 20; ++i) {
        Node* child = Node::create();
        layer->addChild(child, i % 3);
        child->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.25f, Vec2(4, 0)), Blink::create(0.5f, 3), CallFunc::create([&calls] { ++calls; }),
             FadeTo::create(0.1f, 100)})));
        child->runAction(RepeatForever::create(Spawn::create({RotateBy::create(1, 90), ScaleBy::create(1, 1.01f)})));
    }
    // A counter label whose text changes every frame, as the score does.
    Label* counter = Label::createWithBMFont(std::string(TW_FIXTURES_DIR) + "/widgets/fixture.fnt", "a");
    ASSERT_NE(counter->getFont(), nullptr);
    // Its page picture started decoding on a worker thread when the font loaded; that thread's
    // allocations belong to loading, so the picture is taken before any frame is counted.
    counter->getFont()->texture()->readPixel(0, 0);
    layer->addChild(counter);
    const std::string texts[] = {"ab", "abc de", "b", "cab"};
    int frameNumber = 0;
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    auto frameWithTap = [&] {
        touches->touchBegan(0, Vec2(10, 10));
        Director::getInstance()->mainLoopStep();
        touches->touchEnded(0, Vec2(10, 10));
        counter->setString(texts[frameNumber++ % 4]);
    };
    for (int i = 0; i < 120; ++i) frameWithTap();  // warm-up: buffers reach their sizes

    const long before = allocation_counter::count.load();
    for (int i = 0; i < 600; ++i) frameWithTap();
    const long during = allocation_counter::count.load() - before;

    EXPECT_EQ(during, 0) << "allocations in 600 steady frames";
    EXPECT_EQ(layer->taps, 720);
    EXPECT_EQ(calls, 20 * (720 / 51) + 720 / 60) << "the actions and timers did not all run";
}


// The menu focus highlight is drawn every frame while shown: finding the focused item and laying
// out its frame cost no allocation (the frames with it shown allocate exactly what the same
// frames without it do). The frames are drawn under an empty clip, so the software rasteriser's
// own allocations for the extra quads stay out of the count.
TEST_F(EngineTest, TheFocusHighlightAllocatesNothingPerFrame) {
    std::unique_ptr<OffscreenSurface> target = OffscreenSurface::create(480, 320);
    ASSERT_TRUE(target);
    target->renderer().setDesignSize(Size(480, 320));
    Menu* menu = Menu::create({MenuItemSprite::create(LayerColor::create(Color4B(9, 9, 9, 255), 60, 30), nullptr),
                               MenuItemSprite::create(LayerColor::create(Color4B(9, 9, 9, 255), 60, 30), nullptr)});
    menu->alignItemsVertically();
    scene->addChild(menu);
    auto drawnFrames = [&](int frames) {
        const long before = allocation_counter::count.load();
        for (int i = 0; i < frames; ++i) {
            Director::getInstance()->mainLoopStep();
            Renderer& r = target->renderer();
            r.beginFrame();
            r.pushClip(Rect(0, 0, 0, 0));
            Director::getInstance()->drawScene(r);
            r.popClip();
            r.endFrame();
        }
        return allocation_counter::count.load() - before;
    };
    drawnFrames(30);
    const long hidden = drawnFrames(120);
    ASSERT_TRUE(MenuFocus::getInstance().move(MenuFocus::Direction::Down));
    drawnFrames(30);
    const long shown = drawnFrames(120);
    MenuFocus::getInstance().hide();
    EXPECT_EQ(shown, hidden) << "allocations of 120 drawn frames with the highlight, and without";
}

// A score whose text changes every frame and grows by a digit now and then (9990 to 10009,
// then past 99999) keeps its layout and vertex storage: no allocation in the frames where it
// gets longer than ever before.
TEST_F(EngineTest, AScoreGrowingByADigitAllocatesNothing) {
    if (!allocation_counter::kCounting) GTEST_SKIP() << "the sanitizer owns malloc in this build";
    std::unique_ptr<OffscreenSurface> target = smallTarget();
    ASSERT_TRUE(target);
    Renderer& r = target->renderer();
    Label* score = Label::createWithBMFont(std::string(TW_FIXTURES_DIR) + "/widgets/fixture.fnt", "a");
    ASSERT_NE(score->getFont(), nullptr);
    score->getFont()->texture()->readPixel(0, 0);  // decoded before the counted frames
    score->setPosition(Vec2(240, 160));
    scene->addChild(score);
    const std::string prefix = "abc ";  // the fixture font's glyphs: letters and a space
    auto frame = [&](int value) {
        std::string text = prefix;
        for (int v = value; v > 0; v /= 10) text += char('a' + v % 10 % 5);
        score->setString(text);
        Director::getInstance()->mainLoopStep();
        r.beginFrame();
        Director::getInstance()->drawScene(r);
        r.endFrame();
    };
    for (int value = 1000; value < 1060; ++value) frame(value);  // warm-up: four digits
    allocation_counter::armFirstAllocation();
    const long before = allocation_counter::threadCount;
    for (int value = 9990; value < 10010; ++value) frame(value);
    for (int value = 99995; value < 100005; ++value) frame(value);
    const long during = allocation_counter::threadCount - before;
    allocation_counter::disarm();
    if (during) allocation_counter::printFirstAllocation();
    EXPECT_EQ(during, 0) << "allocations in 30 frames of a growing score";
}

// One sheet copied in many ways in every frame, as the cave background's sheet is (its opaque
// background 1:1, a glow stretched and faded, a tinted star): SDL's software renderer rebuilds
// a texture's blitter, allocating, whenever its blending, tint or stretch changes between
// copies, so steady frames must not switch any texture between them.
TEST_F(EngineTest, ASheetCopiedInManyWaysAllocatesNothingPerFrame) {
    if (!allocation_counter::kCounting) GTEST_SKIP() << "the sanitizer owns malloc in this build";
    std::unique_ptr<OffscreenSurface> target = smallTarget();
    ASSERT_TRUE(target);
    Renderer& r = target->renderer();
    std::vector<uint8_t> rgba(256 * 128 * 4, 200);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 3] = i / 4 % 256 < 128 ? 255 : uint8_t(i % 251);
    RefPtr<Texture> sheet(Texture::createWithRGBA(256, 128, rgba.data(), "sheet"));
    auto frame = [&](int i) {
        r.beginFrame();
        AffineTransform at;
        r.drawTexturedQuad(*sheet, Rect(0, 0, 128, 128), Size(480, 320), at, Color4B(255, 255, 255, 255));  // opaque, stretched
        r.drawTexturedQuad(*sheet, Rect(0, 0, 100, 100), Size(100, 100), at, Color4B(255, 255, 255, 255));  // opaque 1:1
        at.tx = 200;
        r.drawTexturedQuad(*sheet, Rect(128, 0, 64, 64), Size(64, 64), at, Color4B(255, 255, 255, 255));  // blended 1:1
        r.drawTexturedQuad(*sheet, Rect(128, 0, 64, 64), Size(80, 70), at,
                           Color4B(255, 255, 255, uint8_t(100 + i % 50)));  // stretched, fading
        r.drawTexturedQuad(*sheet, Rect(192, 64, 64, 64), Size(64, 64), at, Color4B(255, 200, 0, 255), true);  // tinted
        r.drawTexturedQuad(*sheet, Rect(192, 64, 64, 64), Size(32, 32), at, Color4B(255, 255, 255, 255), true);
        r.endFrame();
    };
    for (int i = 0; i < 10; ++i) frame(i);
    allocation_counter::armFirstAllocation();
    const long before = allocation_counter::threadCount;
    for (int i = 0; i < 60; ++i) frame(i);
    const long during = allocation_counter::threadCount - before;
    allocation_counter::disarm();
    if (during) allocation_counter::printFirstAllocation();
    EXPECT_EQ(during, 0) << "allocations in 60 drawn frames";
    AutoreleasePool::instance().drain();
}

// A sheet's pictures shown stretched (at a fractional scale, as at 1920 x 1080) one after another
// while they slide, so that each is a pixel wider or taller by where it stands: once warmed up,
// a picture shown for the first time, and a size it has not had before, take textures that are
// there already (no part of its own for its first copy, none made for a pixel's difference).
TEST_F(EngineTest, StretchedPicturesFirstShownOrAPixelLargerAllocateNothing) {
    if (!allocation_counter::kCounting) GTEST_SKIP() << "the sanitizer owns malloc in this build";
    std::unique_ptr<OffscreenSurface> target = OffscreenSurface::create(187, 113);
    ASSERT_TRUE(target);
    Renderer& r = target->renderer();
    r.setDesignSize(Size(100, 100));
    constexpr int kPictures = 8, kWidth = 20, kHeight = 12, kFramesEach = 90;
    std::vector<uint8_t> rgba(size_t(kPictures * kWidth) * kHeight * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 89 + i / 4 * 31);  // see-through in places
    RefPtr<Texture> sheet(Texture::createWithRGBA(kPictures * kWidth, kHeight, rgba.data(), "sheet"));
    ASSERT_TRUE(sheet);
    auto frame = [&](int n, bool sliding) {
        const int picture = n / kFramesEach;
        AffineTransform at;
        at.tx = 5.f;
        at.ty = sliding ? 40.f + float(n % 7) * 0.3f : 40.5f;  // still: 13 pixels high; sliding: 13 or 14
        r.beginFrame();
        r.drawTexturedQuad(*sheet, Rect(float(picture * kWidth), 0, kWidth, kHeight), Size(kWidth, kHeight), at,
                           Color4B(255, 255, 255, 255));
        r.endFrame();
    };
    // Warm-up: the first half of the sheet, standing still (one size).
    const int half = kPictures / 2 * kFramesEach;
    for (int n = 0; n < half; ++n) frame(n, false);
    ASSERT_GT(Texture::scaledPartBytes(), 0u) << "the copies were pre-scaled";
    const size_t warmedBytes = Texture::scaledPartBytes();

    int counted = half;
    allocation_counter::armFirstAllocation();  // (its own first use of the unwinder allocates)
    const long before = allocation_counter::threadCount;
    for (; counted < 2 * half && !allocation_counter::caughtAllocation(); ++counted) frame(counted, true);
    allocation_counter::disarm();
    if (allocation_counter::caughtAllocation()) allocation_counter::printFirstAllocation();
    EXPECT_EQ(allocation_counter::threadCount - before, 0)
        << "allocations by frame " << counted << ", the second half of the sheet first shown";
    EXPECT_EQ(Texture::scaledPartBytes(), warmedBytes) << "the new pictures' parts took the old ones' textures";
    sheet.reset();
    AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace tw::test
