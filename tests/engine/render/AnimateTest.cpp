// Frame animations on the 60 Hz clock: which frame a sprite shows after each update, loops,
// repetition, restoring the first frame, and animations built from numbered names.
#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/actions/Animate.h"          // Animate
#include "engine/actions/Animation.h"        // Animation
#include "engine/actions/Actions.h"          // RepeatForever
#include "engine/core/Director.h"            // Director
#include "engine/core/Log.h"                 // Log::recentLines
#include "engine/core/Scene.h"               // Scene
#include "engine/render/Sprite.h"            // Sprite
#include "engine/render/SpriteFrame.h"       // SpriteFrame
#include "engine/render/SpriteFrameCache.h"  // SpriteFrameCache
#include "engine/render/Texture.h"           // Texture::createWithRGBA

namespace tw {
namespace {

// Plays frame animations on a sprite in a running scene and compares the frame names it shows, one
// per update, with an expected sequence. SetUp registers the frames by name before creating the
// sprite, because both the sprite and the numbered animations look them up in the shared frame
// cache. Tests then start an action and call shownOver, which steps the director and notes the
// frame after each step. TearDown resets the director and empties the cache, so no scene or frame
// leaks into the next test.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 12 by 4 pixels with 4 bytes each, cut below into three frames of 4 by 4.
        const std::vector<uint8_t> pixels(12 * 4 * 4, 255);
        Texture* texture = Texture::createWithRGBA(12, 4, pixels.data(), "strip");
        for (int i = 0; i < 3; ++i) {
            const std::string name = "fly" + std::to_string(i) + ".png";
            SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(texture, Rect(4.f * i, 0, 4, 4), name), name);
        }
        // The rest frame covers the whole strip, so its size differs from the fly frames and a
        // change of frame is visible in the sprite's size.
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 12, 4), "rest.png"), "rest.png");
        Scene* scene = Scene::create();
        sprite = Sprite::createWithSpriteFrameName("rest.png");
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
    }
    // Name of the frame shown after each of `frames` updates.
    std::vector<std::string> shownOver(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            // One call advances the clock by one update of 1/60 s, so the list index counts
            // updates.
            Director::getInstance()->mainLoopStep();
            shown.push_back(sprite->getSpriteFrame()->getName());
        }
        return shown;
    }
    Sprite* sprite = nullptr;  // owned by the running scene
};

using Names = std::vector<std::string>;
const std::string A = "fly0.png", B = "fly1.png", C = "fly2.png", R = "rest.png";

TEST_F(AnimateTest, EachFrameStaysItsDelayInUpdates) {
    // 0.05 s * 60 = 3 updates per frame, so three frames take 9. Watching 11 updates shows what
    // happens in the two after the end.
    Animation* animation = Animation::createWithNumberedFrames("fly", 3, 0.05f);  // 3 updates per frame
    ASSERT_NE(animation, nullptr);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->frameCount(), 9u);
    sprite->runAction(animate);
    EXPECT_EQ(shownOver(11), (Names{A, A, A, B, B, B, C, C, C, C, C})) << "the last frame stays";
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4)) << "size follows the frame";
}

TEST_F(AnimateTest, LoopsRepeatsAndRestore) {
    Animation* twice = Animation::createWithNumberedFrames("fly", 3, 1.f / 60.f);
    twice->setLoops(2);
    sprite->runAction(Animate::create(twice));
    // Two loops of three one-update frames end after 6 updates; the seventh shows that the last
    // frame stays.
    EXPECT_EQ(shownOver(7), (Names{A, B, C, A, B, C, C}));

    Animation* forever = Animation::createWithNumberedFrames("fly", 2, 2.f / 60.f);
    sprite->runAction(RepeatForever::create(Animate::create(forever)));
    // A cycle is 4 updates, so 9 cover two full cycles and the start of a third, with no frame
    // lost or doubled at the joins.
    EXPECT_EQ(shownOver(9), (Names{A, A, B, B, A, A, B, B, A}));
    // This action never ends by itself and would keep changing the frame during the checks below.
    sprite->stopAllActions();

    RefPtr<Animation> restoring(Animation::createWithNumberedFrames("fly", 3, 1.f / 60.f));  // used twice
    restoring->setRestoreOriginalFrame(true);
    sprite->setSpriteFrame("rest.png");
    sprite->runAction(Animate::create(restoring.get()));
    // The restore happens in the same update that finishes the animation, so the third frame is
    // never seen here and R takes its place.
    EXPECT_EQ(shownOver(4), (Names{A, B, R, R})) << "back to the frame it had before";
    Animate* stopped = Animate::create(restoring.get());
    sprite->runAction(stopped);
    // One update is enough to replace the rest frame, so the check after stopping proves a real
    // restore.
    shownOver(1);
    sprite->stopAction(stopped);
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), R) << "stopping early restores too";
}

// Five frames are requested but only fly0 to fly2 exist: the animation is built from those three,
// and one log line names both absentees. When no frame is found at all, the result is null.
TEST_F(AnimateTest, NumberedFramesReportWhatIsMissing) {
    Log::clearRecent();
    Animation* partial = Animation::createWithNumberedFrames("fly", 5, 0.1f);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getFrames().size(), 3u);
    const std::string log = Log::recentLines();
    EXPECT_NE(log.find("fly3.png, fly4.png"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    EXPECT_EQ(Animation::createWithNumberedFrames("nobody", 4, 0.1f), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // An animation without frames is refused just like a null one, so callers must be ready for
    // create to return null.
    EXPECT_EQ(Animate::create(Animation::create(0.1f)), nullptr) << "no frames";
}

}  // namespace
}  // namespace tw
