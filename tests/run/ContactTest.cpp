// Contact rules between the character and the cave walls, for both orders of the fixtures
// (box walls are Box2D's fixture A, circle walls its fixture B), and the stuck timer.
#include <gtest/gtest.h>

#include <box2d/box2d.h>  // b2Body, b2World::Step

#include "engine/core/Director.h"  // tw::Director
#include "engine/render/Sprite.h"  // tw::Sprite
#include "profile/Utility.h"       // Utility
#include "run/objects/Character.h"         // Character
#include "run/loop/GameLayer.h"         // GameLayer
#include "run/objects/RandomParallaxBg.h"  // RandomParallaxBg
#include "tests/run/RunFixture.h"  // RunFixture

class WallContactTest : public ::testing::TestWithParam<PieceShape>, public RunFixture {
protected:
    void SetUp() override {
        startRun(GetParam());
        step(2);
    }
    void TearDown() override { stopRun(); }
};

TEST_P(WallContactTest, CeilingGrassStopsTheCaveUntilTheContactEnds) {
    GameLayer* run = layer();
    RandomParallaxBg* grass = run->upperWithGrassPieces[0].get();
    putWallOnCharacter(grass, true);
    step(2);
    EXPECT_FALSE(run->state.running);
    EXPECT_TRUE(run->state.upBlocked);
    EXPECT_TRUE(run->state.ceilingTouched);
    EXPECT_TRUE(run->state.touchedSomething);
    EXPECT_TRUE(run->state.grassAnimPlayed);
    const int distance = run->state.distance;
    step(10);
    EXPECT_EQ(distance, run->state.distance) << "the cave stands still against grass";
    EXPECT_FALSE(run->character->frozen) << "grass does not kill at once";

    grass->getSprite()->setPositionX(-2.f * kWidth);
    step(2);
    EXPECT_TRUE(run->state.running);
    EXPECT_FALSE(run->state.upBlocked);
    step(1);
    EXPECT_GT(run->state.distance, distance);
}

TEST_P(WallContactTest, BareRockKills) {
    GameLayer* run = layer();
    putWallOnCharacter(run->lowerWithoutGrassPieces[0].get(), false);
    step(2);
    EXPECT_TRUE(run->state.controlsLocked);
    EXPECT_TRUE(run->character->frozen);
    EXPECT_FALSE(run->state.touchEnabled);
    EXPECT_FALSE(run->state.running);
    EXPECT_EQ("flyDown", run->state.flyState);
    EXPECT_TRUE(run->isPaused());
}

TEST_P(WallContactTest, PoweredFlightBouncesOffRock) {
    GameLayer* run = layer();
    run->state.poweredFlight = true;
    putWallOnCharacter(run->upperWithoutGrassPieces[0].get(), true);
    step(2);
    EXPECT_EQ("flyDown", run->state.flyState) << "turned away from the ceiling";
    EXPECT_GE(run->state.verticalSpeed, 1.f);
    EXPECT_FALSE(run->state.controlsLocked);
    EXPECT_TRUE(run->state.running);
}

TEST_P(WallContactTest, TheCharactersBodyIsNeverPushedWithinAStep) {
    // Floor grass keeps its contact; solved, it pushed the character's body out of the floor
    // during the step, where the same step's continuous pass could meet a wall the character
    // never touched on screen. The contact is detected (the cave stops) but never solved.
    GameLayer* run = layer();
    putWallOnCharacter(run->lowerWithGrassPieces[0].get(), false, 10.f);
    step(2);
    ASSERT_TRUE(run->state.downBlocked) << "the floor contact was not detected";
    b2Body* body = run->character->body;
    const b2Vec2 before = body->GetPosition();
    for (int i = 0; i < 3; ++i) run->getWorld()->Step(1.f / 60.f, 8, 1);
    EXPECT_FLOAT_EQ(before.x, body->GetPosition().x);
    EXPECT_FLOAT_EQ(before.y, body->GetPosition().y) << "pushed by " << (body->GetPosition().y - before.y) * 32.f << " points";
}

INSTANTIATE_TEST_SUITE_P(BothFixtureOrders, WallContactTest,
                         ::testing::Values(PieceShape::Box, PieceShape::Circle),
                         [](const ::testing::TestParamInfo<PieceShape>& info) {
                             return info.param == PieceShape::Box ? "WallIsA" : "CharacterIsA";
                         });

TEST_F(RunTest, StuckTimerWarnsTwiceAndKillsOnTheThirdClockStep) {
    startRun();
    step(2);  // the clock has stepped once, at frame 1
    GameLayer* run = layer();
    putWallOnCharacter(run->lowerWithGrassPieces[0].get(), false);
    step(2);
    ASSERT_FALSE(run->state.running);
    step(58);  // frame 61: first clock step against the wall
    EXPECT_TRUE(run->thumb0->isVisible());
    EXPECT_FALSE(run->character->frozen);
    step(60);  // second step: the second warning
    EXPECT_FALSE(run->thumb0->isVisible());
    EXPECT_TRUE(run->thumb1->isVisible());
    EXPECT_FALSE(run->character->frozen);
    step(60);  // third step: death
    EXPECT_TRUE(run->character->frozen);
    EXPECT_TRUE(run->state.controlsLocked);
}
