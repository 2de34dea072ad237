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
    // Kinds are kept in order of arrival and a repeated kind is stored again, which lets a test
    // assert that an event came exactly once.
    std::vector<RunEventKind> kinds;
    void onRunEvent(RunSource&, const RunEvent& event) override { kinds.push_back(event.kind); }
    int count(RunEventKind kind) const { return int(std::count(kinds.begin(), kinds.end(), kind)); }
};

}  // namespace

TEST_F(RunTest, DeathFreezesTheRunAndEndsItAfterTheAnimation) {
    startRun();
    step(2);
    RunProbe run = probe();
    EventLog heard;
    // The run is given the address of a listener on this test's stack, so it is taken off the list
    // again at the end of the test.
    run.events().add(&heard);
    putWallOnCharacter(run.cavePiece(CavePool::CeilingRock, 0), true);
    step(2);
    ASSERT_TRUE(run.controlsLocked());
    EXPECT_EQ(1, heard.count(RunEventKind::Death));
    // Read after the contact has locked the controls, so these are the values that must stay
    // frozen during the fall.
    const int score = run.score(), distance = run.distance(), seconds = run.seconds();
    // The fall began within the two frames above, so at most 62 of its 90 frames (1.5 s at 60 per
    // second) are over after this. The 30 frames stepped later complete it even if the death came
    // on the second of those two frames.
    step(60);
    EXPECT_EQ(score, run.score());
    EXPECT_EQ(distance, run.distance());
    EXPECT_EQ(seconds, run.seconds());
    EXPECT_FALSE(run.ended());
    EXPECT_EQ(0, heard.count(RunEventKind::RunEnded));
    step(30);  // the 1.5-second fall is over: results written, the run's end announced
    EXPECT_TRUE(run.ended());
    EXPECT_EQ(score, Utility::getTotalScore());
    EXPECT_EQ(distance, Utility::getTotalDistance());
    EXPECT_EQ(1, heard.count(RunEventKind::RunEnded));
    step(5);
    EXPECT_EQ(run.layer(), layer()) << "the run itself never replaces the scene; the flow does";
    EXPECT_EQ(1, heard.count(RunEventKind::RunEnded));
    run.events().remove(&heard);
}

TEST_F(RunTest, ResumeGivesAFreshCharacterWithASecondOfWallBreaking) {
    startRun();
    step(2);
    RunProbe run = probe();
    RandomParallaxBg* rock = run.cavePiece(CavePool::FloorRock, 0);
    putWallOnCharacter(rock, false);
    step(2);
    ASSERT_TRUE(run.characterFrozen());
    // The rock was placed on the character, so it is moved two screen widths to the left before
    // the run resumes; otherwise it could still be in the new character's way.
    rock->getSprite()->setPositionX(-2.f * kWidth);

    run.resume();
    EXPECT_FALSE(run.characterFrozen());
    EXPECT_TRUE(run.power(Power::WallBreaking));
    EXPECT_TRUE(run.running());
    EXPECT_EQ("", run.flyState());
    tw::Sprite* sprite = run.characterSprite();
    EXPECT_EQ(tw::Vec2(0.25f * kWidth, 0.5f * kHeight), sprite->getPosition());
    // One second is 60 updates: the power must still be on after 59 of them and off after the one
    // stepped next.
    step(59);
    EXPECT_TRUE(run.power(Power::WallBreaking));
    step(1);
    EXPECT_FALSE(run.power(Power::WallBreaking)) << "wall breaking lasts one second";
    // Distance grows by one for each frame the cave scrolls, so the five frames flown below must
    // add exactly 5.
    const int distance = run.distance();
    press();
    step(5);
    EXPECT_GT(sprite->getPositionY(), 0.5f * kHeight) << "the new character can be flown";
    EXPECT_EQ(distance + 5, run.distance());
}

TEST_F(RunTest, ProtectionsSaveTheCharacter) {
    startRun();
    step(2);
    RunProbe run = probe();
    for (Power protection : {Power::Shield, Power::ExtraLife, Power::WallBreaking}) {
        run.setPower(protection, true);
        // Reset before each kill so that the flag found set afterwards comes from this kill and
        // not from the previous protection's turn.
        run.setTouchedSomething(false);
        run.kill();
        EXPECT_TRUE(run.touchedSomething());
        EXPECT_FALSE(run.controlsLocked());
        EXPECT_FALSE(run.paused());
        // Switched off again so that each protection has to save the character alone.
        run.setPower(protection, false);
    }
}

TEST_F(RunTest, RunEndWritesResultsAndBestsAndAContinuedEndAddsTotalsAgain) {
    startRun();
    step(2);
    RunProbe run = probe();
    // The earlier best lies between the two distances used here: 300 must leave it at 500, and 600
    // after the continue must replace it.
    Utility::setLongestDistance(500);
    run.setDistance(300);
    run.setScore(1234);
    run.setCoinsCollected(7);
    run.setSqueezes(2);
    run.setWallsSmashed(3);
    run.setMinutes(1);
    run.setSeconds(5);
    run.end();
    EXPECT_EQ(300, Utility::getTotalDistance());
    EXPECT_EQ(1234, Utility::getTotalScore());
    EXPECT_EQ(7, Utility::getTotalCoins());
    EXPECT_EQ(500, Utility::getLongestDistance()) << "a shorter run keeps the best";
    EXPECT_EQ(3, Utility::getMostWallSmashed());
    EXPECT_EQ(2, Utility::getMostTightSqueezes());
    // One minute and 5 seconds are stored as a single number of seconds, 1 x 60 + 5 = 65.
    EXPECT_EQ(65, Utility::getLongestGame());
    EXPECT_EQ(3, Utility::getTotalWallSmashedLifeTime());
    EXPECT_EQ(2, Utility::getTotalTightSqueezesLifeTime());
    EXPECT_EQ(nullptr, run.character());
    EXPECT_FALSE(run.running());

    // Resuming keeps the run's counters, and its end adds them to the totals in full once more:
    // coins 7 + 7 = 14, walls 3 + 3 = 6, squeezes 2 + 2 = 4.
    run.resume();
    run.setDistance(600);
    run.end();
    EXPECT_EQ(14, Utility::getTotalCoins()) << "the coins of the whole run are added again";
    EXPECT_EQ(6, Utility::getTotalWallSmashedLifeTime());
    EXPECT_EQ(4, Utility::getTotalTightSqueezesLifeTime());
    EXPECT_EQ(600, Utility::getLongestDistance());
}

TEST_F(RunTest, TearDownLeavesNoBodyInTheWorld) {
    startRun();
    step(30);
    tw::RefPtr<GameLayer> kept(layer());  // outlives its scene
    RunProbe run(kept.get());
    // Makes sure that the world is well filled first, since a count of 0 after the tear-down would
    // prove nothing for an empty world.
    ASSERT_GT(run.world()->GetBodyCount(), 31);
    // Drops the lines logged so far, so that the search below sees just what the tear-down writes.
    tw::Log::clearRecent();
    tw::Director::getInstance()->replaceScene(tw::Scene::create());
    step(1);
    EXPECT_EQ(0, run.world()->GetBodyCount());
    EXPECT_EQ(0u, kept->getChildrenCount());
    // Leaving the stage writes its debug line, once.
    const std::string lines = tw::Log::recentLines();
    // If the line is missing, at is npos and at + 1 wraps round to 0. The second search then scans
    // the whole text and finds nothing either, so just the first expectation fails.
    const size_t at = lines.find("onexit called");
    EXPECT_NE(std::string::npos, at) << lines;
    EXPECT_EQ(std::string::npos, lines.find("onexit called", at + 1)) << "written twice:\n" << lines;
}
