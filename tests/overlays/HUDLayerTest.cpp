// The HUD on a run: its elements where the layout table puts them on both device classes, the
// labels following the run, the pause button's states and what it does, and its trace fields.
#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Director.h"         // tw::Director
#include "engine/core/TouchDispatcher.h"  // tw::TouchDispatcher
#include "engine/render/Label.h"          // tw::Label
#include "engine/render/ProgressTimer.h"  // tw::ProgressTimer
#include "engine/render/Sprite.h"         // tw::Sprite
#include "engine/ui/Menu.h"               // tw::Menu
#include "engine/ui/MenuItem.h"           // tw::MenuItem
#include "overlays/HUDLayer.h"            // HUDLayer
#include "overlays/PauseLayer.h"          // PauseLayer
#include "profile/Utility.h"              // Utility
#include "run/loop/GameLayer.h"                // GameLayer
#include "run/loop/GameScene.h"                // GameScene
#include "engine/render/SpriteFrame.h"       // tw::SpriteFrame
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache
#include "engine/render/Texture.h"           // tw::Texture
#include "tests/profile/ProfileFixture.h"    // ProfileTest
#include "tests/run/RunFixture.h"            // RunTest

namespace {

/// The HUD's pictures, at the normal class's sizes.
void addHUDFrames() {
    // Frames are looked up by these names when a HUD is built, so they must be in the cache before
    // any HUDLayer::create.
    for (const char* name : {"btnPause.png", "coins_0.png", "coinsStars_4.png", "iconMysteryBox.png",
                             "iconSuperRocket.png", "iconExtraLife.png", "iconWallBreak.png", "iconWideLane.png"}) {
        // The cache outlives a test, so a frame that an earlier test or the game has put there
        // stays as it is.
        if (tw::SpriteFrameCache::getInstance().hasSpriteFrame(name)) continue;
        // One 32 x 32 picture of four bytes a pixel, 4096 bytes in all, each 220.
        std::vector<uint8_t> rgba(32 * 32 * 4, 220);
        tw::Texture* texture = tw::Texture::createWithRGBA(32, 32, rgba.data(), name);
        tw::SpriteFrameCache::getInstance().addSpriteFrame(tw::SpriteFrame::create(texture, tw::Rect(0, 0, 32, 32), name), name);
    }
}

/// Runs of these tests get a HUD, as the game's flow gives every run.
class HUDTest : public RunTest {
protected:
    void SetUp() override {
        addHUDFrames();
        // The attachment runs as a scene is made, so it has to be set before startRun().
        GameScene::setAttachment([](GameScene& scene, GameLayer& layer) {
            scene.addChild(HUDLayer::create(&layer), HUDLayer::kDrawOrder);
        });
    }
    // The attachment would otherwise give a HUD to runs of later tests. The director is resumed
    // because a test may end with the run paused, as the pause button's test does.
    void TearDown() override {
        RunTest::TearDown();
        GameScene::setAttachment(nullptr);
        tw::Director::getInstance()->resume();
    }
    // Looks among the direct children of the running scene on every call, so the answer is right
    // after a new run too; null when that scene has no HUD.
    HUDLayer* hud() const {
        for (tw::Node* child : tw::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* found = dynamic_cast<HUDLayer*>(child)) return found;
        return nullptr;
    }
    // Needs a HUD on the running scene, and relies on the child with this tag being a menu item,
    // as the cast is unchecked.
    tw::MenuItem* pauseButton() const {
        return static_cast<tw::MenuItem*>(hud()->getPauseMenu()->getChildByTag(HUDLayer::kPauseTag));
    }
    // Both halves of the tap carry the same touch id and no frame passes between them, so what
    // follows a tap is seen before any step.
    void tapAt(tw::Vec2 at) {
        tw::TouchDispatcher* touches = tw::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(7, at);
        touches->touchEnded(7, at);
    }
};

}  // namespace

using HUDLayout = ProfileTest;

// Builds the HUD by hand on a run layer that is in no scene, once for each screen size. The
// expected places are fractions of the screen, so the size and the device class are set before
// either layer is created.
TEST_F(HUDLayout, EveryElementAtItsPlaceOnBothDeviceClasses) {
    addHUDFrames();
    Utility::setTotalStars(4);
    struct DeviceClass {
        float w, h;
        bool pad;
        float labelScale;
    };
    for (const DeviceClass& device : {DeviceClass{1024, 768, true, 1.f}, DeviceClass{480, 320, false, 0.7f}}) {
        tw::Director* director = tw::Director::getInstance();
        director->reset();
        director->setFrameSize(tw::Size(device.w, device.h));
        director->setDesignResolutionSize(tw::Size(device.w, device.h));
        Utility::setIPad(device.pad);
        // No scene owns these two layers, so the references keep them alive for the pass. The HUD
        // is declared last and therefore released first, before the run it was made for.
        tw::RefPtr<GameLayer> run(GameLayer::create(kSceneTypeNormal));
        tw::RefPtr<HUDLayer> hud(HUDLayer::create(run.get()));
        ASSERT_TRUE(hud);
        const float w = device.w, h = device.h;
        struct Expected {
            const char* what;
            tw::Node* node;
            tw::Vec2 at, anchor;
            float scale;
        };
        // The icons have no getter and are told apart by child order: the first sprite is the
        // coin, a later one the star. Another sprite added directly to the HUD after the star
        // would be taken for it.
        tw::Sprite* coinIcon = nullptr;
        tw::Sprite* starIcon = nullptr;
        for (tw::Node* child : hud->getChildren()) {
            auto* sprite = dynamic_cast<tw::Sprite*>(child);
            if (!sprite) continue;
            (coinIcon ? starIcon : coinIcon) = sprite;
        }
        ASSERT_TRUE(coinIcon && starIcon);
        // On 480 x 320 the pause button, for example, belongs at (456, 22.4) and the score label
        // at (4.8, 304).
        const std::vector<Expected> table = {
            {"score label", hud->getScoreLabel(), {0.01f * w, 0.95f * h}, {0, 0.5f}, device.labelScale},
            {"coin icon", coinIcon, {-0.05f * w, 0.88f * h}, {0, 0.5f}, 1.f},
            {"coin label", hud->getCoinLabel(), {0.07f * w, 0.88f * h}, {0, 0.5f}, device.labelScale},
            {"star icon", starIcon, {0.06f * w, 0.79f * h}, {1, 0.5f}, 0.5f},
            {"stars label", hud->getStarsLabel(), {0.07f * w, 0.8f * h}, {0, 0.5f}, device.labelScale},
            {"pause button", hud->getPauseMenu()->getChildByTag(HUDLayer::kPauseTag), {0.95f * w, 0.07f * h}, {0.5f, 0.5f}, 1.f},
        };
        for (const Expected& e : table) {
            ASSERT_NE(nullptr, e.node) << e.what;
            // The anchor point in the node's own space, taken to world space, is where the node
            // stands whatever its scale or parent. This lets the pause button, a child of its
            // menu, be checked like the HUD's direct children.
            const tw::Vec2 at = e.node->convertToWorldSpace(tw::Vec2(e.node->getContentSize().width * e.node->getAnchorPoint().x,
                                                                     e.node->getContentSize().height * e.node->getAnchorPoint().y));
            EXPECT_NEAR(e.at.x, at.x, 0.01f) << e.what << " on " << w << " x " << h;
            EXPECT_NEAR(e.at.y, at.y, 0.01f) << e.what << " on " << w << " x " << h;
            EXPECT_EQ(e.anchor.x, e.node->getAnchorPoint().x) << e.what;
            EXPECT_EQ(e.anchor.y, e.node->getAnchorPoint().y) << e.what;
            EXPECT_FLOAT_EQ(e.scale, e.node->getScale()) << e.what << " on " << w << " x " << h;
        }
        EXPECT_EQ(2, hud->getPauseMenu()->getZOrder());
        EXPECT_EQ("score: 0", hud->getScoreLabel()->getString());
        EXPECT_EQ("0", hud->getCoinLabel()->getString());
        EXPECT_EQ("4", hud->getStarsLabel()->getString()) << "the stars owned when the run begins";
    }
    // The device class and the director are shared by the whole process, so both are put back for
    // later tests.
    Utility::setIPad(false);
    tw::Director::getInstance()->reset();
}

TEST_F(HUDTest, LabelsFollowTheRunAndTheTraceShowsThem) {
    startRun();
    ASSERT_NE(nullptr, hud());
    step(30);
    RunProbe run = probe();
    EXPECT_EQ("score: " + std::to_string(run.score()), hud()->getScoreLabel()->getString());

    // The score may also grow in the step that follows, so the label is compared with the run's
    // score after it, not with a fixed sum.
    run.setScore(run.score() + 150);  // a smash between two ticks
    run.setCoinsCollected(12);
    step(1);
    EXPECT_EQ("score: " + std::to_string(run.score()), hud()->getScoreLabel()->getString());
    EXPECT_EQ("12", hud()->getCoinLabel()->getString());

    hud()->updateScore(1205);
    EXPECT_EQ("score: 1205", hud()->getScoreLabel()->getString()) << "no leading zeros, no separators";

    // No frame is stepped here: the profile's new count and the event must be enough to change the
    // label.
    Utility::setTotalStars(5);
    run.announce(RunEventKind::StarsChanged);
    EXPECT_EQ("5", hud()->getStarsLabel()->getString());

    // The fields begin with a comma, as they are appended to a JSON object already begun. They
    // hold the label texts, so the score keeps its prefix and is the 1205 set by hand above, not
    // the run's own.
    std::string json;
    hud()->appendTraceFields(json);
    EXPECT_EQ(",\"hud\":{\"score\":\"score: 1205\",\"coins\":\"12\",\"stars\":\"5\"}", json);
}

// Goes through the button's states in one run: a pause by tap, a death and return, then a pause
// asked for by event. The events are announced directly and checked without a step, so the HUD
// must react at once.
TEST_F(HUDTest, PauseButtonIsOffWhileDyingAndTheContinueOfferAndFreezesTheRun) {
    startRun();
    step(2);
    ASSERT_TRUE(hud()->isPauseEnabled());
    EXPECT_EQ(HUDLayer::kPauseTag, pauseButton()->getTag());

    const tw::Vec2 button(0.95f * kWidth, 0.07f * kHeight);
    tapAt(button);
    EXPECT_TRUE(tw::Director::getInstance()->isPaused()) << "the button pauses the run";
    ASSERT_NE(nullptr, PauseLayer::shown()) << "on its pause screen";
    EXPECT_FALSE(hud()->getPauseMenu()->isVisible()) << "the pause screen hides the button";
    // Read after the pause, so that the ten steps below can show that the score stands still, and
    // the ten after the resume that it moves again.
    const int score = probe().score();
    step(10);
    EXPECT_EQ(score, probe().score()) << "nothing counts while paused";
    PauseLayer::shown()->resumeRun();
    EXPECT_FALSE(tw::Director::getInstance()->isPaused()) << "resume goes on";
    EXPECT_TRUE(hud()->getPauseMenu()->isVisible());
    step(10);
    EXPECT_GT(probe().score(), score);

    probe().announce(RunEventKind::Death);
    EXPECT_FALSE(hud()->isPauseEnabled());
    EXPECT_FALSE(pauseButton()->isEnabled());
    tapAt(button);
    EXPECT_FALSE(tw::Director::getInstance()->isPaused()) << "a disabled button does nothing";
    probe().announce(RunEventKind::Resumed);
    EXPECT_TRUE(hud()->isPauseEnabled());

    probe().announce(RunEventKind::PauseRequested);
    EXPECT_TRUE(tw::Director::getInstance()->isPaused()) << "back from the background: paused";
    PauseLayer* pause = PauseLayer::shown();
    ASSERT_NE(nullptr, pause);
    probe().announce(RunEventKind::PauseRequested);
    EXPECT_EQ(pause, PauseLayer::shown()) << "never a second pause screen";
}

// Pause is off from the start of a help run, before any event; closing the page turns it on and
// showing a page turns it off again.
TEST_F(HUDTest, HelpRunHidesTheCoinsAndKeepsPauseOffUntilItsPageCloses) {
    startRun(PieceShape::Box, kSceneTypeHelp);
    ASSERT_NE(nullptr, hud());
    EXPECT_FALSE(hud()->getCoinLabel()->isVisible());
    EXPECT_FALSE(hud()->isPauseEnabled());
    probe().announce(RunEventKind::HelpPageClosed);
    EXPECT_TRUE(hud()->isPauseEnabled());
    probe().announce(RunEventKind::HelpPageShown);
    EXPECT_FALSE(hud()->isPauseEnabled());
}

TEST_F(HUDTest, ExtrasButtonOnlyWhileTheSelectedExtraIsOwned) {
    struct Case {
        int selected, owned;
        bool button, timer;
    };
    // Owning five of nothing selected gives neither part. A selected mystery box with none owned
    // gives the timer but no button, and 599 gives neither even with one owned.
    for (const Case& c : {Case{0, 5, false, false}, Case{kExtrasTypeMysteryBox, 0, false, true},
                          Case{kExtrasTypeMysteryBox, 1, true, true}, Case{599, 1, false, false}}) {
        stopRun();
        // The profile of the next run: the fixture makes a fresh one, so set it from the run's
        // start and build the HUD again.
        startRun();
        // The HUD reads the selection and the count when it is built, so both are written before
        // the create below.
        Utility::setSelectedExtrasPower(static_cast<ExtrasType>(c.selected));
        Utility::setExtrasCount(c.selected, c.owned);
        // A second HUD on the same run, in no scene. The one attached at the start was built from
        // the untouched profile and is not looked at.
        tw::RefPtr<HUDLayer> fresh(HUDLayer::create(layer()));
        EXPECT_EQ(c.button, fresh->getExtrasMenu() != nullptr) << c.selected << " with " << c.owned;
        EXPECT_EQ(c.timer, fresh->getExtrasTimer() != nullptr) << c.selected << " with " << c.owned;
        if (c.button) {
            EXPECT_EQ(HUDLayer::kExtrasMenuTag, fresh->getExtrasMenu()->getTag());
            EXPECT_EQ(fresh->getExtrasMenu(), fresh->getChildByTag(HUDLayer::kExtrasMenuTag));
        }
        if (c.timer) {
            EXPECT_EQ(0.f, fresh->getExtrasTimer()->getPercentage());
        }
    }
}

TEST_F(HUDTest, PressingTheExtrasButtonUsesOneAndTheTimerFillsWhileTheExtraLasts) {
    // Selected as the run starts (the fixture's profile is fresh): the HUD reads it when built.
    GameScene::setAttachment([](GameScene& scene, GameLayer& layer) {
        // This attachment replaces the one from SetUp, so the profile is written between the start
        // of the run and the creation of its HUD.
        Utility::setSelectedExtrasPower(kExtrasTypeExtraLife);
        Utility::setTotalExtraLifeSpecial(2);
        scene.addChild(HUDLayer::create(&layer), HUDLayer::kDrawOrder);
    });
    startRun();
    step(2);
    ASSERT_NE(nullptr, hud()->getExtrasMenu());
    const tw::Vec2 button(0.05f * kWidth, 0.08f * kHeight);
    tapAt(button);
    EXPECT_EQ(1, Utility::getTotalExtraLifeSpecial()) << "one used";
    EXPECT_EQ(nullptr, hud()->getExtrasMenu()) << "once per run";
    EXPECT_TRUE(probe().power(Power::ExtraLife));
    EXPECT_FALSE(probe().flyState() == "flyUp") << "the press is the button's, not a thrust";
    // One extra is still owned, so the count stays at 1 only because the button has gone.
    tapAt(button);
    EXPECT_EQ(1, Utility::getTotalExtraLifeSpecial()) << "nothing left to press";

    tw::ProgressTimer* timer = hud()->getExtrasTimer();
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ("iconExtraLife.png", timer->getSprite()->getSpriteFrame()->getName());
    // At 60 updates a second 600 steps are 10 s, so 10 / 20 gives 50 per cent. One step is about
    // 0.083 per cent, and the tolerance of 0.5 therefore allows about six frames.
    step(600);
    EXPECT_NEAR(50.f, timer->getPercentage(), 0.5f) << "half of 20 s";
    // With these the steps reach 1200, the full 20 s. The timer is asked for again afterwards,
    // since the pointer from above may no longer be valid.
    step(600);
    EXPECT_FALSE(probe().power(Power::ExtraLife));
    EXPECT_EQ(nullptr, hud()->getExtrasTimer()) << "the timer leaves with the extra";
}

TEST_F(HUDTest, MysteryBoxTimerShowsTheIconOfTheExtraItDrew) {
    GameScene::setAttachment([](GameScene& scene, GameLayer& layer) {
        Utility::setSelectedExtrasPower(kExtrasTypeMysteryBox);
        Utility::setTotalMysteryBox(1);
        scene.addChild(HUDLayer::create(&layer), HUDLayer::kDrawOrder);
    });
    startRun();
    step(2);
    tapAt(tw::Vec2(0.05f * kWidth, 0.08f * kHeight));
    EXPECT_EQ(0, Utility::getTotalMysteryBox());
    // Which extra comes out is left open: the run says what it drew, and the expected icon is
    // looked up from that, so the check holds for each outcome.
    const int drawn = probe().extraRunning();
    ASSERT_NE(0, drawn);
    EXPECT_EQ(HUDLayer::getExtrasSpriteName(drawn), hud()->getExtrasTimer()->getSprite()->getSpriteFrame()->getName());
}
