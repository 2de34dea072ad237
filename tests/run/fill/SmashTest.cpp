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

// Checks what smashing a wall does to the score, the counters and the wall itself. The first two
// tests go through physics: a wall placed to overlap the character is met in the next step, and
// the contact decides between smash and death. The others call playWallBreakAnimation directly
// with a wall's user data, so no contact is needed and the order of smashes is exact.
TEST_F(FillTest, WeakWallIsSmashedOnceAndCrumblesAway) {
    startFilledRun();
    RunProbe run = probe();
    Obstacle* wall = addWall(kObstacleTypeWeakWall, wallTouchingCharacter());
    // The run drops the wall once it has crumbled. This reference keeps it alive so that its user
    // data can still be read at the end.
    tw::RefPtr<Obstacle> keep(wall);
    step(1);
    EXPECT_EQ(1, run.wallsSmashed());
    EXPECT_TRUE(wall->userData->getCollision());
    EXPECT_TRUE(run.wallSmashedInRun());
    EXPECT_TRUE(run.touchedSomething());
    EXPECT_FALSE(run.controlsLocked());
    step(5);
    EXPECT_EQ(1, run.wallsSmashed()) << "the contact goes on, the smash does not repeat";
    // Five frames of 0.05 s take 0.25 s, or 15 steps. By now 26 steps have passed since the wall
    // was placed.
    step(20);  // five crumble frames of 0.05 s, then off screen and removed
    EXPECT_TRUE(run.walls().empty());
    EXPECT_TRUE(wall->userData->getReadyForDeletion());
}

TEST_F(FillTest, SolidWallKillsUnlessTheRunBreaksWalls) {
    startFilledRun();
    RunProbe run = probe();
    run.setPower(Power::WallBreaking, true);
    addWall(kObstacleTypeSolid, wallTouchingCharacter());
    step(1);
    EXPECT_EQ(1, run.wallsSmashed());
    EXPECT_FALSE(run.controlsLocked());

    run.setPower(Power::WallBreaking, false);
    // The first wall is already smashed, so a fresh one is needed for a new contact. The count
    // staying at 1 shows that a deadly touch is not also a smash.
    addWall(kObstacleTypeSolid, wallTouchingCharacter());
    step(1);
    EXPECT_EQ(1, run.wallsSmashed());
    EXPECT_TRUE(run.controlsLocked()) << "a solid wall is lethal without wall breaking";
}

TEST_F(FillTest, PointsByKindAndMultiplierWithTheirLabel) {
    struct Case {
        int kind;
        int multiplier;
        int points;
    };
    // Kind 20 is worth 100 and kind 21 is worth 50, times the multiplier: kind 21 at 5 gives 250.
    const Case cases[] = {{20, 1, 100}, {21, 1, 50}, {20, 3, 300}, {21, 3, 150}, {21, 5, 250}};
    startFilledRun();
    RunProbe run = probe();
    for (const Case& c : cases) {
        Obstacle* wall = addWall(c.kind, tw::Vec2(400.f, 150.f));
        run.setScoreMultiplier(c.multiplier);
        // The score keeps growing from case to case, so only the difference belongs to this wall.
        const int before = run.score();
        run.layer()->playWallBreakAnimation(wall->userData.get());
        EXPECT_EQ(c.points, run.score() - before) << "kind " << c.kind << " x" << c.multiplier;
        ASSERT_NE(nullptr, run.blastLabel());
        char text[16];
        std::snprintf(text, sizeof text, "+%d", c.points);
        EXPECT_EQ(text, static_cast<tw::Label*>(run.blastLabel())->getString());
    }
    // An unlisted kind gives a flat 50: the multiplier of 3 is passed but not applied, or the
    // result would be 150.
    EXPECT_EQ(50, Obstacle::smashPoints(0, 3)) << "any other kind";
}

TEST_F(FillTest, WallGoneFromTheRunGivesNoPointsButCounts) {
    startFilledRun();
    RunProbe run = probe();
    // The reference must outlive forgetWalls, because the wall's user data is passed on after the
    // run has let go of it.
    tw::RefPtr<Obstacle> wall(addWall(kObstacleTypeSolid, tw::Vec2(400.f, 150.f)));
    run.forgetWalls();
    const int before = run.score();
    run.layer()->playWallBreakAnimation(wall->userData.get());
    EXPECT_EQ(before, run.score());
    // The smash counter does not depend on finding the wall in the run's list, while the points
    // and the icon do.
    EXPECT_EQ(1, run.wallsSmashed());
    EXPECT_EQ(nullptr, run.blastIcon());
}

TEST_F(FillTest, MovingWallKeepsBobbingWhileItCrumblesAndCounts) {
    startFilledRun();
    RunProbe run = probe();
    Obstacle* wall = addWall(kObstacleTypeSolid, tw::Vec2(400.f, 150.f), true);
    run.layer()->playWallBreakAnimation(wall->userData.get());
    EXPECT_EQ(1, run.movingWallsSmashed());
    EXPECT_EQ(2u, wall->getSprite()->getNumberOfRunningActions()) << "bobbing and crumbling";
    // A restart would add a third action or replace one; the count staying at 2 shows that the
    // second call leaves the running crumble alone.
    run.layer()->playWallBreakAnimation(wall->userData.get());
    EXPECT_EQ(2u, wall->getSprite()->getNumberOfRunningActions()) << "a crumbling wall is not restarted";
}

TEST_F(FillTest, StreakCountsConsecutiveTagsAndResetsOnAGap) {
    startFilledRun();
    RunProbe run = probe();
    Obstacle* walls[4];
    // Walls made one after another get consecutive tags, so the index differences below equal the
    // tag differences.
    for (Obstacle*& wall : walls) wall = addWall(kObstacleTypeWeakWall, tw::Vec2(400.f, 150.f));
    run.layer()->playWallBreakAnimation(walls[0]->userData.get());
    run.layer()->playWallBreakAnimation(walls[1]->userData.get());
    run.layer()->playWallBreakAnimation(walls[2]->userData.get());
    // The first smash has nothing to follow, and the next two each come one tag after the last: 0,
    // 1, 2.
    EXPECT_EQ(2, run.wallTagStreak());
    EXPECT_EQ(walls[2]->userData->getTag(), run.lastWallTag());
    run.layer()->playWallBreakAnimation(walls[0]->userData.get());
    EXPECT_EQ(0, run.wallTagStreak()) << "a tag out of order";
    // The wall that broke the streak is the new starting point, so the next tag after it counts as
    // 1 straight away.
    run.layer()->playWallBreakAnimation(walls[1]->userData.get());
    EXPECT_EQ(1, run.wallTagStreak());
    run.setPower(Power::PoweredFlight, true);
    run.layer()->playWallBreakAnimation(walls[3]->userData.get());
    EXPECT_EQ(0, run.wallTagStreak()) << "tag 3 after tag 1";
    EXPECT_EQ(1, run.poweredWallsSmashed());
    // Four walls give six smashes because each direct call counts, even for a wall already
    // crumbling. Just the last one came during powered flight.
    EXPECT_EQ(6, run.wallsSmashed());
}
