// The guided help run: its pages at their moments, touches refused and the auto-pilot at
// mid-height while a page is up, obstacles only after the second page (solid) and the third
// (weak walls, then every 10 s), and the fourth page's play button asking for a normal run.
#include <gtest/gtest.h>

#include <algorithm>  // std::find
#include <vector>     // std::vector

#include "engine/core/Scene.h"     // tw::Scene
#include "engine/render/Sprite.h"  // tw::Sprite
#include "engine/ui/Menu.h"        // tw::Menu
#include "engine/ui/MenuItem.h"    // tw::MenuItem
#include "game/SceneFlow.h"        // SceneFlow
#include "run/objects/Character.h"         // Character::getSprite
#include "run/loop/GameLayer.h"         // GameLayer
#include "run/objects/Obstacle.h"          // Obstacle
#include "run/objects/UserData.h"          // UserData
#include "tests/run/RunFixture.h"  // RunTest

namespace {

/// Remembers the screens the run asks for instead of building them.
struct RecordingFlow : SceneFlow {
    std::vector<Screen> shown;
    void show(Screen screen) override { shown.push_back(screen); }
};

class HelpRunTest : public RunTest {
protected:
    void SetUp() override {
        SceneFlow::install(&flow);
        startRun(PieceShape::Box, 0);
        step(2);
        run = probe();
        ASSERT_TRUE(run);
    }
    void TearDown() override {
        RunTest::TearDown();
        SceneFlow::install(nullptr);
    }
    /// The button with `tag` in the layer's menus (null when there is none).
    tw::MenuItem* button(int tag) const {
        for (tw::Node* child : run.layer()->getChildren()) {
            if (!dynamic_cast<tw::Menu*>(child)) continue;
            for (tw::Node* item : child->getChildren())
                if (item->getTag() == tag) return static_cast<tw::MenuItem*>(item);
        }
        return nullptr;
    }
    /// The page sprite on screen, found by its tag (the help step it was shown at).
    tw::Node* page(int tag) const {
        tw::Node* node = run.layer()->getChildByTag(tag);
        return node && node->getOverlayName() == "helpPage" ? node : nullptr;
    }
    void pressContinue() { run.layer()->menuCallBack(button(2)); }
    /// Flies in safety (hovering, shielded) until `done` or `limit` frames.
    template <class Done>
    bool flyUntil(Done done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (run.helpPlaying()) run.setFlyState("");
            run.setPower(Power::Shield, true);
            if (run.character()) run.putCharacterAt(tw::Vec2(run.characterAt().x, 160.f));
            step(1);
        }
        return done();
    }
    size_t obstacleCount() const { return run.walls().size(); }

    RecordingFlow flow;
    RunProbe run;
};

TEST_F(HelpRunTest, TheFirstPageIsUpAtOnceAndTouchesAreRefused) {
    EXPECT_EQ(2, run.helpStep());
    ASSERT_NE(nullptr, page(1)) << "basics1 with tag 1";
    EXPECT_FALSE(run.touchEnabled());
    EXPECT_FALSE(run.helpPlaying());
    EXPECT_FALSE(run.helpPageShown());
    EXPECT_NE(nullptr, button(2)) << "the continue button";
    const auto& children = run.layer()->getChildren();
    const auto at = [&](const tw::Node* node) { return std::find(children.begin(), children.end(), node) - children.begin(); };
    EXPECT_LT(at(run.characterSprite()), at(page(1))) << "the page covers the character";
    EXPECT_LT(at(page(1)), at(run.helpDemoSprite())) << "the demonstration stays in front of the page";
    const int taps = run.tapCount();
    press();
    step(5);
    release();
    EXPECT_EQ(taps, run.tapCount()) << "a touch on the first page is not taken";
    EXPECT_EQ(0u, obstacleCount());
}

TEST_F(HelpRunTest, PagesComeAtTheirMomentsWithTheirObstacles) {
    pressContinue();
    EXPECT_EQ(nullptr, page(1)) << "continue takes the page away";
    EXPECT_TRUE(run.helpPlaying());
    EXPECT_TRUE(run.touchEnabled());
    EXPECT_EQ(0u, obstacleCount()) << "no obstacles after the first page";

    ASSERT_TRUE(flyUntil([&] { return run.helpStep() == 3; })) << "page 2 never came";
    ASSERT_NE(nullptr, page(2));
    tw::Node* continueMenu = button(2)->getParent();
    EXPECT_TRUE(button(2)->isVisible()) << "the continue button is back";
    EXPECT_GT(continueMenu->getZOrder(), page(2)->getZOrder()) << "and drawn over the page that came later";
    EXPECT_TRUE(run.helpPageShown());
    EXPECT_FALSE(run.helpPlaying());
    EXPECT_FALSE(run.obstaclesActive());
    EXPECT_EQ(6, run.upperPiecesAdded()) << "after the sixth counted ceiling piece";

    // While the page is up the auto-pilot brings the character to mid-height; touches refused.
    run.characterSprite()->setPositionY(90.f);
    for (int i = 0; i < 400; ++i) step(1);
    const float y = run.characterSprite()->getPositionY();
    EXPECT_GT(y, 0.45f * 320.f);
    EXPECT_LT(y, 0.55f * 320.f);
    const int taps = run.tapCount();
    press();
    release();
    EXPECT_EQ(taps, run.tapCount());

    pressContinue();
    EXPECT_TRUE(run.obstaclesActive());
    ASSERT_GT(obstacleCount(), 0u) << "one pattern at once after the second page";
    for (const auto& obstacle : run.walls())
        EXPECT_EQ(kObstacleTypeSolid, obstacle->userData->getUserDataType()) << "solid after page 2";

    ASSERT_TRUE(flyUntil([&] { return run.helpStep() == 4; })) << "page 3 never came";
    EXPECT_NE(nullptr, page(3));
    EXPECT_FALSE(run.obstaclesActive());
    step(1);  // the page's removals are done by the next physics step
    for (const auto& obstacle : run.walls())
        EXPECT_NE(kObstacleTypeSolid, obstacle->userData->getUserDataType())
            << "no solid wall of the step before is left to kill at once when the page closes";
    pressContinue();
    bool weak = false;
    for (const auto& obstacle : run.walls())
        weak = weak || obstacle->userData->getUserDataType() == kObstacleTypeWeakWall;
    EXPECT_TRUE(weak) << "weak walls after page 3";

    ASSERT_TRUE(flyUntil([&] { return page(4) != nullptr; })) << "page 4 never came";
    tw::MenuItem* play = button(3);
    ASSERT_NE(nullptr, play);
    run.layer()->menuCallBack(play);
    ASSERT_EQ(1u, flow.shown.size());
    EXPECT_EQ(Screen::Game, flow.shown[0]) << "play starts a normal run";
}

}  // namespace
