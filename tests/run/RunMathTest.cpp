// Pattern marks, cave phases and scenery arithmetic of a run, checked against the game's numbers.
#include <gtest/gtest.h>

#include <vector>  // std::vector

#include "run/state/CavePhase.h"    // run::countCeilingRequest
#include "run/state/RunPace.h"      // run::advancePatternMarks
#include "run/state/SceneryMath.h"  // run::WaveState, nextWavyCeilingY, ...

TEST(RunPace, CoinsAreRequestedOnlyWithAnObstacle) {
    // Normal class, 480 wide: first obstacle past 72, then every 48; coins past 960, then +480.
    int nextObstacleAt = 72, nextCoinsAt = 960;
    std::vector<int> obstacleAt, coinsAt;
    for (int distance = 1; distance <= 1500; ++distance) {
        const run::PatternRequests r =
            run::advancePatternMarks(distance, false, 480.f, true, nextObstacleAt, nextCoinsAt);
        if (r.obstacle) obstacleAt.push_back(distance);
        if (r.coins) coinsAt.push_back(distance);
    }
    ASSERT_GE(obstacleAt.size(), 3u);
    EXPECT_EQ(73, obstacleAt[0]);
    EXPECT_EQ(121, obstacleAt[1]);
    // 73 + 48k: the first obstacle mark beyond 960 is 985, the next coin mark 1440 -> 1465.
    EXPECT_EQ((std::vector<int>{985, 1465}), coinsAt);

    int o = 72, c = 960;
    EXPECT_FALSE(run::advancePatternMarks(2000, false, 480.f, false, o, c).coins) << "help run";
}

TEST(CavePhase, StraightThenWavyThirtyThenStraightTwenty) {
    int added = 0, threshold = 27, counter = 0;
    bool straight = true;
    std::vector<bool> history;
    for (int request = 0; request < 160; ++request) {
        run::countCeilingRequest({added, threshold, counter, straight}, true, false);
        history.push_back(straight);
    }
    // Run lengths of equal flags: 27 straight, 30 wavy, 20 straight (the 31st wavy request
    // restores it and counts as straight), 30 wavy, 20 straight, ...
    std::vector<int> runs;
    for (size_t i = 0; i < history.size(); ++i) {
        if (i == 0 || history[i] != history[i - 1]) runs.push_back(0);
        ++runs.back();
    }
    ASSERT_GE(runs.size(), 5u);
    EXPECT_EQ((std::vector<int>{27, 30, 20, 30, 20}), std::vector<int>(runs.begin(), runs.begin() + 5));
    EXPECT_TRUE(history[0]);

    int hAdded = 0, hThreshold = 5, hCounter = 0;
    bool hStraight = true;
    for (int request = 0; request < 100; ++request)
        run::countCeilingRequest({hAdded, hThreshold, hCounter, hStraight}, true, true);
    EXPECT_TRUE(hStraight) << "a help run keeps the cave straight";
    EXPECT_EQ(5, hThreshold);
}

TEST(SceneryMath, CeilingWaveTurnsAtItsLimitsAndEnablesTheFloor) {
    const float h = 320.f, pieceHeight = 200.f;
    run::WaveState wave;
    float y = run::kCeilingHeight * h;
    // The first wavy piece sits 1.59 above its predecessor; then the slope restarts from 0.
    y = run::nextWavyCeilingY(wave, y, pieceHeight, h);
    EXPECT_FLOAT_EQ(1.59f * h + 1.59f, y);
    EXPECT_FLOAT_EQ(-2.f, wave.upperStep);
    float floorY = run::kFloorHeight * h;
    floorY = run::nextWavyFloorY(wave, floorY, pieceHeight, h);
    EXPECT_FLOAT_EQ(-0.59f * h - 0.59f, floorY) << "floor keeps its start step";
    EXPECT_FLOAT_EQ(-0.59f, wave.lowerStep);
    int pieces = 1;
    while (wave.upperGoingDown && pieces < 100) {
        y = run::nextWavyCeilingY(wave, y, pieceHeight, h);
        ++pieces;
    }
    EXPECT_LE(y - pieceHeight, 0.66f * h);
    EXPECT_TRUE(wave.lowerWaveEnabled);
    y = run::nextWavyCeilingY(wave, y, pieceHeight, h);
    EXPECT_FLOAT_EQ(2.f, wave.upperStep) << "turning restarts the slope from zero";
}

TEST(SceneryMath, RetireAndBackgroundWrap) {
    EXPECT_FALSE(run::pieceRetires(-530.f, 100.f, 480.f));
    EXPECT_TRUE(run::pieceRetires(-531.f, 100.f, 480.f));
    EXPECT_FLOAT_EQ(-480.f, run::wrappedBackgroundX(-476.f, -4.f, 480.f));
    EXPECT_FLOAT_EQ(477.f, run::wrappedBackgroundX(-477.f, -4.f, 480.f));
    EXPECT_FLOAT_EQ(0.f, run::wrappedBackgroundX(4.f, -4.f, 480.f));
}
