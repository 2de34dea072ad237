// The run builds its walls again once they have left it (run::WallPool): a wall is taken again
// only when nothing holds it any more, and a wall built again is a new wall in every way the
// run looks at (kind, tag, frame and size after a crumble, flags, actions, place on the stage).
#include <gtest/gtest.h>

#include <algorithm>  // std::find
#include <vector>     // std::vector

#include "engine/render/Sprite.h"        // tw::Sprite
#include "engine/render/SpriteFrame.h"   // tw::SpriteFrame::getName
#include "run/loop/GameLayer.h"          // GameLayer::playWallBreakAnimation
#include "run/objects/Obstacle.h"        // Obstacle
#include "tests/run/fill/FillFixture.h"  // FillTest

namespace {

TEST_F(FillTest, WallsThatLeftTheRunAreBuiltAgainAsNewOnes) {
    startFilledRun();
    RunProbe run = probe();
    // More walls than the run prepares, each smashed: they crumble (their sprites show the
    // crumble's frames), go off screen and are removed. One of them is still held (as a
    // smash that finds its wall gone holds it).
    std::vector<Obstacle*> gone;
    for (int i = 0; i < 14; ++i) {
        Obstacle* wall = addWall(kObstacleTypeWeakWall, tw::Vec2(400.f, 60.f + 10.f * i));
        run.layer()->playWallBreakAnimation(wall->userData.get());
        gone.push_back(wall);
    }
    tw::RefPtr<Obstacle> held(gone[3]);
    step(30);
    ASSERT_TRUE(run.walls().empty()) << "the smashed walls must have left the run";

    const int firstTag = Obstacle::nextObstacleTag();
    std::vector<Obstacle*> built;
    for (int i = 0; i < 16; ++i) built.push_back(addWall(kObstacleTypeSolid, tw::Vec2(300.f, 40.f + 15.f * i), i == 5));
    int again = 0;
    for (size_t i = 0; i < built.size(); ++i) {
        Obstacle* wall = built[i];
        SCOPED_TRACE(testing::Message() << "wall " << i);
        EXPECT_NE(held.get(), wall) << "a wall still held must not be built again";
        again += std::find(gone.begin(), gone.end(), wall) != gone.end() ? 1 : 0;
        tw::Sprite* sprite = wall->getSprite();
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ("obstacle_20.png", sprite->getSpriteFrame()->getName());
        EXPECT_EQ(kWallWidth, sprite->getContentSize().width);
        EXPECT_EQ(kWallHeight, sprite->getContentSize().height);
        EXPECT_EQ(run.layer(), sprite->getParent());
        EXPECT_EQ(firstTag + int(i), sprite->getTag());
        EXPECT_EQ(firstTag + int(i), wall->userData->getTag());
        EXPECT_EQ(kObstacleTypeSolid, wall->userData->getUserDataType());
        EXPECT_FALSE(wall->userData->getCollision());
        EXPECT_FALSE(wall->userData->getReadyForDeletion());
        EXPECT_EQ(i == 5, wall->moving);
        EXPECT_FALSE(wall->moved);
        EXPECT_NE(nullptr, wall->body);
        EXPECT_EQ(i == 5 ? 1u : 0u, sprite->getNumberOfRunningActions()) << "only the bobbing wall runs an action";
    }
    EXPECT_GT(again, 0) << "walls that left the run must be built again";
    // The bobbing wall bobs: up from where it was placed.
    const float startY = built[5]->getSprite()->getPositionY();
    step(10);
    EXPECT_GT(built[5]->getSprite()->getPositionY(), startY);
}

}  // namespace
