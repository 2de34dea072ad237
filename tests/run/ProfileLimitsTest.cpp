// A run on a profile whose counters a player set to the top of the int range: levels act as
// level 5, totals stay at INT_MAX, scores never wrap.
#include <gtest/gtest.h>

#include <climits>  // INT_MAX

#include "engine/core/Director.h"     // tw::Director::replaceScene
#include "engine/io/SettingsStore.h"  // tw::SettingsStore
#include "profile/Utility.h"          // Utility
#include "run/loop/GameLayer.h"            // GameLayer
#include "run/loop/GameScene.h"            // GameScene
#include "run/objects/Obstacle.h"             // Obstacle::smashPoints
#include "run/objects/PowerUps.h"             // PowerUps
#include "tests/run/RunFixture.h"     // RunTest

namespace {

TEST_F(RunTest, CountersAtTheTopOfTheRangeStayThereThroughARun) {
    startRun();  // sets up a fresh profile; the run on the edited profile starts next
    tw::SettingsStore& store = tw::SettingsStore::getInstance();
    for (const char* key : {"totalGamesPlayed", "totalCoins", "totalStars", "totalWallSmashedLifeTime",
                            "totalTightSqueezesLifeTime", "keyForBarsInUpgrades_0", "keyForBarsInUpgrades_3"})
        store.setInt(key, INT_MAX);
    tw::Director::getInstance()->replaceScene(GameScene::create(kSceneTypeNormal));
    step(2);
    RunProbe run = probe();
    EXPECT_EQ(INT_MAX, Utility::getTotalGamesPlayed()) << "the run's +1 saturates";

    GameLayer* runLayer = run.layer();
    tw::RefPtr<PowerUps> burst(new SpeedBurst(runLayer->context(), runLayer->cast(), "powerUp_0.png", kBodyKindSpeedBurst,
                                              tw::Vec2(-500.f, 0.f)));
    burst->release();  // the RefPtr holds it
    burst->actionPerformedSpeedBurst(1.f);
    EXPECT_EQ(5, run.scoreMultiplier()) << "an INT_MAX level acts as level 5";
    EXPECT_EQ(500, Obstacle::smashPoints(kObstacleTypeSolid, run.scoreMultiplier()));
    EXPECT_EQ(INT_MAX, Obstacle::smashPoints(kObstacleTypeSolid, INT_MAX)) << "points never wrap";
    burst->actionPerformedByStar();
    EXPECT_EQ(INT_MAX, Utility::getTotalStars());
    burst->onExit();

    run.setScore(INT_MAX - 10);
    run.setCoinsCollected(7);
    run.setWallsSmashed(3);
    run.setSqueezes(2);
    run.end();
    EXPECT_EQ(INT_MAX, Utility::getTotalCoins());
    EXPECT_EQ(INT_MAX, Utility::getTotalWallSmashedLifeTime());
    EXPECT_EQ(INT_MAX, Utility::getTotalTightSqueezesLifeTime());
}

}  // namespace
