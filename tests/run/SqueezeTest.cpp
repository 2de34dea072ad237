// Tight squeezes: scored only when the sensor overlaps a wall and met an obstacle at once.
#include <gtest/gtest.h>

#include "run/GameLayer.h"         // GameLayer
#include "tests/run/RunFixture.h"  // RunTest

TEST_F(RunTest, SqueezeScoresAHundredTimesTheMultiplier) {
    for (int multiplier : {1, 3}) {
        startRun();
        step(2);
        GameLayer* run = layer();
        run->scoreMultiplier = multiplier;
        run->squeezeWallContact = true;
        run->squeezeObstacleContact = true;
        const int score = run->score;
        run->checkTightSqueezes(nullptr);
        step(1);  // the check runs in the next action pass; the ticker adds its 1
        EXPECT_EQ(score + 1 + 100 * multiplier, run->score) << "multiplier " << multiplier;
        EXPECT_EQ(1, run->squeezes);
        EXPECT_FALSE(run->squeezeWallContact);
        stopRun();
    }
}

TEST_F(RunTest, ObstacleWithoutWallScoresNothingAndIsForgotten) {
    startRun();
    step(2);
    GameLayer* run = layer();
    run->squeezeObstacleContact = true;
    const int score = run->score;
    run->checkTightSqueezes(nullptr);
    step(1);
    EXPECT_EQ(score + 1, run->score);
    EXPECT_EQ(0, run->squeezes);
    EXPECT_TRUE(run->squeezeObstacleContact);
    step(30);
    EXPECT_FALSE(run->squeezeObstacleContact) << "cleared half a second later";
}
