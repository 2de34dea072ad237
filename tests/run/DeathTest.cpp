// Death, resumption, run-end bookkeeping and tear-down of a run.
#include <gtest/gtest.h>

#include <box2d/box2d.h>  // b2World::GetBodyCount

#include <algorithm>  // std::count
#include <vector>     // std::vector

#include "engine/core/Director.h"  // tw::Director
#include "engine/core/Log.h"       // tw::Log::recentLines
#include "engine/core/Scene.h"     // tw::Scene
#include "engine/render/Sprite.h"  // tw::Sprite
#include "profile/Utility.h"       // Utility
#include "run/objects/Character.h"         // Character
#include "run/loop/GameLayer.h"         // GameLayer
#include "run/loop/GameScene.h"         // GameScene
#include "run/objects/RandomParallaxBg.h"  // RandomParallaxBg
#include "tests/run/RunFixture.h"  // RunTest

namespace {

/// Counts the events a run announces, by kind.
struct EventLog : RunListener {
    std::vector<RunEventKind> kinds;
    void onRunEvent(GameLayer&, const RunEvent& event) override { kinds.push_back(event.kind); }
    int count(RunEventKind kind) const { return int(std::count(kinds.begin(), kinds.end(), kind)); }
};

}  // namespace

TEST_F(RunTest, DeathFreezesTheRunAndEndsItAfterTheAnimation) {
    startRun();
    step(2);
    GameLayer* run = layer();
    EventLog heard;
    run->events().add(&heard);
    putWallOnCharacter(run->upperWithoutGrassPieces[0].get(), true);
    step(2);
    ASSERT_TRUE(run->state.controlsLocked);
    EXPECT_EQ(1, heard.count(RunEventKind::Death));
    const int score = run->state.score, distance = run->state.distance, seconds = run->state.seconds;
    step(60);
    EXPECT_EQ(score, run->state.score);
    EXPECT_EQ(distance, run->state.distance);
    EXPECT_EQ(seconds, run->state.seconds);
    EXPECT_FALSE(run->runEnded());
    EXPECT_EQ(0, heard.count(RunEventKind::RunEnded));
    step(30);  // the 1.5-second fall is over: results written, the run's end announced
    EXPECT_TRUE(run->runEnded());
    EXPECT_EQ(score, Utility::getTotalScore());
    EXPECT_EQ(distance, Utility::getTotalDistance());
    EXPECT_EQ(1, heard.count(RunEventKind::RunEnded));
    step(5);
    EXPECT_EQ(run, layer()) << "the run itself never replaces the scene; the flow does";
    EXPECT_EQ(1, heard.count(RunEventKind::RunEnded));
    run->events().remove(&heard);
}

TEST_F(RunTest, ResumeGivesAFreshCharacterWithASecondOfWallBreaking) {
    startRun();
    step(2);
    GameLayer* run = layer();
    RandomParallaxBg* rock = run->lowerWithoutGrassPieces[0].get();
    putWallOnCharacter(rock, false);
    step(2);
    ASSERT_TRUE(run->character->frozen);
    rock->getSprite()->setPositionX(-2.f * kWidth);

    run->resumeAllTargets();
    EXPECT_FALSE(run->character->frozen);
    EXPECT_TRUE(run->state.wallBreaking);
    EXPECT_TRUE(run->state.running);
    EXPECT_EQ("", run->state.flyState);
    tw::Sprite* sprite = run->character->getSprite();
    EXPECT_EQ(tw::Vec2(0.25f * kWidth, 0.5f * kHeight), sprite->getPosition());
    step(59);
    EXPECT_TRUE(run->state.wallBreaking);
    step(1);
    EXPECT_FALSE(run->state.wallBreaking) << "wall breaking lasts one second";
    const int distance = run->state.distance;
    press();
    step(5);
    EXPECT_GT(sprite->getPositionY(), 0.5f * kHeight) << "the new character can be flown";
    EXPECT_EQ(distance + 5, run->state.distance);
}

TEST_F(RunTest, ProtectionsSaveTheCharacter) {
    startRun();
    step(2);
    GameLayer* run = layer();
    bool RunState::*protections[] = {&RunState::shieldActive, &RunState::extraLifeActive,
                                      &RunState::wallBreaking};
    for (bool RunState::*protection : protections) {
        run->state.*protection = true;
        run->state.touchedSomething = false;
        run->playCharDestroy();
        EXPECT_TRUE(run->state.touchedSomething);
        EXPECT_FALSE(run->state.controlsLocked);
        EXPECT_FALSE(run->isPaused());
        run->state.*protection = false;
    }
}

TEST_F(RunTest, RunEndWritesResultsAndBestsAndAContinuedEndAddsTotalsAgain) {
    startRun();
    step(2);
    GameLayer* run = layer();
    Utility::setLongestDistance(500);
    run->state.distance = 300;
    run->state.score = 1234;
    run->state.coinsCollected = 7;
    run->state.squeezes = 2;
    run->state.wallsSmashed = 3;
    run->state.minutes = 1;
    run->state.seconds = 5;
    run->goToLevelComplete();
    EXPECT_EQ(300, Utility::getTotalDistance());
    EXPECT_EQ(1234, Utility::getTotalScore());
    EXPECT_EQ(7, Utility::getTotalCoins());
    EXPECT_EQ(500, Utility::getLongestDistance()) << "a shorter run keeps the best";
    EXPECT_EQ(3, Utility::getMostWallSmashed());
    EXPECT_EQ(2, Utility::getMostTightSqueezes());
    EXPECT_EQ(65, Utility::getLongestGame());
    EXPECT_EQ(3, Utility::getTotalWallSmashedLifeTime());
    EXPECT_EQ(2, Utility::getTotalTightSqueezesLifeTime());
    EXPECT_EQ(nullptr, run->character);
    EXPECT_FALSE(run->state.running);

    run->resumeAllTargets();
    run->state.distance = 600;
    run->goToLevelComplete();
    EXPECT_EQ(14, Utility::getTotalCoins()) << "the coins of the whole run are added again";
    EXPECT_EQ(6, Utility::getTotalWallSmashedLifeTime());
    EXPECT_EQ(4, Utility::getTotalTightSqueezesLifeTime());
    EXPECT_EQ(600, Utility::getLongestDistance());
}

TEST_F(RunTest, TearDownLeavesNoBodyInTheWorld) {
    startRun();
    step(30);
    tw::RefPtr<GameLayer> run(layer());
    ASSERT_GT(run->getWorld()->GetBodyCount(), 31);
    tw::Log::clearRecent();
    tw::Director::getInstance()->replaceScene(tw::Scene::create());
    step(1);
    EXPECT_EQ(0, run->getWorld()->GetBodyCount());
    EXPECT_EQ(0u, run->getChildrenCount());
    // Leaving the stage writes its debug line, once.
    const std::string lines = tw::Log::recentLines();
    const size_t at = lines.find("onexit called");
    EXPECT_NE(std::string::npos, at) << lines;
    EXPECT_EQ(std::string::npos, lines.find("onexit called", at + 1)) << "written twice:\n" << lines;
}
