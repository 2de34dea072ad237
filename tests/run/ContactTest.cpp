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
    RunProbe run = probe();
    RandomParallaxBg* grass = run.cavePiece(CavePool::CeilingGrass, 0);
    putWallOnCharacter(grass, true);
    step(2);
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(run.upBlocked());
    EXPECT_TRUE(run.ceilingTouched());
    EXPECT_TRUE(run.touchedSomething());
    EXPECT_TRUE(run.grassAnimPlayed());
    const int distance = run.distance();
    step(10);
    EXPECT_EQ(distance, run.distance()) << "the cave stands still against grass";
    EXPECT_FALSE(run.characterFrozen()) << "grass does not kill at once";

    grass->getSprite()->setPositionX(-2.f * kWidth);
    step(2);
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(run.upBlocked());
    step(1);
    EXPECT_GT(run.distance(), distance);
}

TEST_P(WallContactTest, BareRockKills) {
    RunProbe run = probe();
    putWallOnCharacter(run.cavePiece(CavePool::FloorRock, 0), false);
    step(2);
    EXPECT_TRUE(run.controlsLocked());
    EXPECT_TRUE(run.characterFrozen());
    EXPECT_FALSE(run.touchEnabled());
    EXPECT_FALSE(run.running());
    EXPECT_EQ("flyDown", run.flyState());
    EXPECT_TRUE(run.paused());
}

TEST_P(WallContactTest, PoweredFlightBouncesOffRock) {
    RunProbe run = probe();
    run.setPower(Power::PoweredFlight, true);
    putWallOnCharacter(run.cavePiece(CavePool::CeilingRock, 0), true);
    step(2);
    EXPECT_EQ("flyDown", run.flyState()) << "turned away from the ceiling";
    EXPECT_GE(run.verticalSpeed(), 1.f);
    EXPECT_FALSE(run.controlsLocked());
    EXPECT_TRUE(run.running());
}

TEST_P(WallContactTest, TheCharactersBodyIsNeverPushedWithinAStep) {
    // Floor grass keeps its contact; solved, it pushed the character's body out of the floor
    // during the step, where the same step's continuous pass could meet a wall the character
    // never touched on screen. The contact is detected (the cave stops) but never solved.
    RunProbe run = probe();
    putWallOnCharacter(run.cavePiece(CavePool::FloorGrass, 0), false, 10.f);
    step(2);
    ASSERT_TRUE(run.downBlocked()) << "the floor contact was not detected";
    b2Body* body = run.character()->body;
    const b2Vec2 before = body->GetPosition();
    for (int i = 0; i < 3; ++i) run.world()->Step(1.f / 60.f, 8, 1);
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
    RunProbe run = probe();
    putWallOnCharacter(run.cavePiece(CavePool::FloorGrass, 0), false);
    step(2);
    ASSERT_FALSE(run.running());
    step(58);  // frame 61: first clock step against the wall
    EXPECT_TRUE(run.stuckWarning(0)->isVisible());
    EXPECT_FALSE(run.characterFrozen());
    step(60);  // second step: the second warning
    EXPECT_FALSE(run.stuckWarning(0)->isVisible());
    EXPECT_TRUE(run.stuckWarning(1)->isVisible());
    EXPECT_FALSE(run.characterFrozen());
    step(60);  // third step: death
    EXPECT_TRUE(run.characterFrozen());
    EXPECT_TRUE(run.controlsLocked());
}
