// Smashing walls: through the contact rules (weak walls always, solid ones only while the run
// breaks walls), points by kind and multiplier with their label, the crumble, and the streak of
// consecutive wall tags.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"      // tw::RepeatForever
#include "engine/render/Label.h"          // tw::Label
#include "engine/render/Sprite.h"         // tw::Sprite
#include "run/objects/Character.h"                // Character
#include "run/loop/GameLayer.h"                // GameLayer
#include "run/objects/Obstacle.h"                 // Obstacle
#include "tests/run/fill/FillFixture.h"   // FillTest

TEST_F(FillTest, WeakWallIsSmashedOnceAndCrumblesAway) {
    startFilledRun();
    GameLayer* run = layer();
    Obstacle* wall = addWall(kObstacleTypeWeakWall, wallTouchingCharacter());
    tw::RefPtr<Obstacle> keep(wall);
    step(1);
    EXPECT_EQ(1, run->state.wallsSmashed);
    EXPECT_TRUE(wall->userData->getCollision());
    EXPECT_TRUE(run->state.wallSmashedInRun);
    EXPECT_TRUE(run->state.touchedSomething);
    EXPECT_FALSE(run->state.controlsLocked);
    step(5);
    EXPECT_EQ(1, run->state.wallsSmashed) << "the contact goes on, the smash does not repeat";
    step(20);  // five crumble frames of 0.05 s, then off screen and removed
    EXPECT_TRUE(run->obstacles.empty());
    EXPECT_TRUE(wall->userData->getReadyForDeletion());
}

TEST_F(FillTest, SolidWallKillsUnlessTheRunBreaksWalls) {
    startFilledRun();
    GameLayer* run = layer();
    run->state.wallBreaking = true;
    addWall(kObstacleTypeSolid, wallTouchingCharacter());
    step(1);
    EXPECT_EQ(1, run->state.wallsSmashed);
    EXPECT_FALSE(run->state.controlsLocked);

    run->state.wallBreaking = false;
    addWall(kObstacleTypeSolid, wallTouchingCharacter());
    step(1);
    EXPECT_EQ(1, run->state.wallsSmashed);
    EXPECT_TRUE(run->state.controlsLocked) << "a solid wall is lethal without wall breaking";
}

TEST_F(FillTest, PointsByKindAndMultiplierWithTheirLabel) {
    struct Case {
        int kind;
        int multiplier;
        int points;
    };
    const Case cases[] = {{20, 1, 100}, {21, 1, 50}, {20, 3, 300}, {21, 3, 150}, {21, 5, 250}};
    startFilledRun();
    GameLayer* run = layer();
    for (const Case& c : cases) {
        Obstacle* wall = addWall(c.kind, tw::Vec2(400.f, 150.f));
        run->state.scoreMultiplier = c.multiplier;
        const int before = run->state.score;
        run->playWallBreakAnimation(wall->userData.get());
        EXPECT_EQ(c.points, run->state.score - before) << "kind " << c.kind << " x" << c.multiplier;
        ASSERT_NE(nullptr, run->blastLabel);
        char text[16];
        std::snprintf(text, sizeof text, "+%d", c.points);
        EXPECT_EQ(text, static_cast<tw::Label*>(run->blastLabel)->getString());
    }
    EXPECT_EQ(50, Obstacle::smashPoints(0, 3)) << "any other kind";
}

TEST_F(FillTest, WallGoneFromTheRunGivesNoPointsButCounts) {
    startFilledRun();
    GameLayer* run = layer();
    tw::RefPtr<Obstacle> wall(addWall(kObstacleTypeSolid, tw::Vec2(400.f, 150.f)));
    run->obstacles.clear();
    const int before = run->state.score;
    run->playWallBreakAnimation(wall->userData.get());
    EXPECT_EQ(before, run->state.score);
    EXPECT_EQ(1, run->state.wallsSmashed);
    EXPECT_EQ(nullptr, run->blastIcon);
}

TEST_F(FillTest, MovingWallKeepsBobbingWhileItCrumblesAndCounts) {
    startFilledRun();
    GameLayer* run = layer();
    Obstacle* wall = addWall(kObstacleTypeSolid, tw::Vec2(400.f, 150.f), true);
    run->playWallBreakAnimation(wall->userData.get());
    EXPECT_EQ(1, run->state.movingWallsSmashed);
    EXPECT_EQ(2u, wall->getSprite()->getNumberOfRunningActions()) << "bobbing and crumbling";
    run->playWallBreakAnimation(wall->userData.get());
    EXPECT_EQ(2u, wall->getSprite()->getNumberOfRunningActions()) << "a crumbling wall is not restarted";
}

TEST_F(FillTest, StreakCountsConsecutiveTagsAndResetsOnAGap) {
    startFilledRun();
    GameLayer* run = layer();
    Obstacle* walls[4];
    for (Obstacle*& wall : walls) wall = addWall(kObstacleTypeWeakWall, tw::Vec2(400.f, 150.f));
    run->playWallBreakAnimation(walls[0]->userData.get());
    run->playWallBreakAnimation(walls[1]->userData.get());
    run->playWallBreakAnimation(walls[2]->userData.get());
    EXPECT_EQ(2, run->state.wallTagStreak);
    EXPECT_EQ(walls[2]->userData->getTag(), run->state.lastWallTag);
    run->playWallBreakAnimation(walls[0]->userData.get());
    EXPECT_EQ(0, run->state.wallTagStreak) << "a tag out of order";
    run->playWallBreakAnimation(walls[1]->userData.get());
    EXPECT_EQ(1, run->state.wallTagStreak);
    run->state.poweredFlight = true;
    run->playWallBreakAnimation(walls[3]->userData.get());
    EXPECT_EQ(0, run->state.wallTagStreak) << "tag 3 after tag 1";
    EXPECT_EQ(1, run->state.poweredWallsSmashed);
    EXPECT_EQ(6, run->state.wallsSmashed);
}
