// Every condition at its site, on a real run: the run's counters are set as the run would have
// them, the site's event is announced (or the site itself is driven), and the objective must
// complete exactly when its condition holds. Sites that test several objectives test them in
// their fixed order, seen in the order of the unlock messages.
#include <gtest/gtest.h>

#include <functional>  // std::function
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/bridge/NativeBridge.h"     // tw::NativeBridge::sentMessages
#include "engine/render/Sprite.h"           // tw::Sprite
#include "objectives/ObjectiveCatalogue.h"  // objectives::identifierName
#include "objectives/ObjectiveChain.h"      // objectives::status
#include "objectives/ObjectiveTracker.h"    // ObjectiveTracker
#include "profile/Utility.h"                // Utility
#include "run/objects/Character.h"                  // Character::getSprite
#include "run/loop/GameLayer.h"                  // GameLayer
#include "run/objects/Obstacle.h"                   // Obstacle
#include "run/objects/RandomParallaxBg.h"           // RandomParallaxBg
#include "tests/run/fill/FillFixture.h"     // FillTest

namespace {

/// The objectives whose unlock was sent, in order.
std::vector<int> unlockedInOrder() {
    // Each message is matched by its "unlockId" against the platform names of 1 to kCount, so the
    // list keeps the sending order and an objective unlocked twice would appear twice. Messages
    // with another name are passed over.
    std::vector<int> order;
    for (const auto& message : tw::NativeBridge::getInstance().sentMessages()) {
        if (message.name != "unlockAchievement") continue;
        for (int n = 1; n <= objectives::kCount; ++n)
            if (message.params.at("unlockId") == objectives::platformIdentifier(n)) order.push_back(n);
    }
    return order;
}

class SitesTest : public FillTest {
protected:
    // Also called by hand after stopRun(), by the tests that need several fresh runs in one case.
    // The messages are cleared last, so that nothing sent while the run started or the tracker was
    // attached is counted as an unlock of the test.
    void SetUp() override {
        // The character is chosen for the process; some cases pick another one, whose pictures
        // the fixture lacks.
        Utility::setCharactorType(kCharacterTypeNormanBlue);
        startFilledRun();
        // The tracker is attached to the layer of the run just started, so this has to be repeated
        // for each new run.
        ObjectiveTracker::instance().attach(*layer());
        activateAll();
        tw::NativeBridge::getInstance().clearSentMessages();
    }
    static void activateAll() {
        // Objective numbers start at 1, and kCount itself is one of them.
        for (int n = 1; n <= objectives::kCount; ++n) Utility::setAchievementStatus(n, objectives::kActive);
    }
    /// Every objective but n reads completed, so a case sees no other completion (objective 1
    /// reading 0 would start the chain afresh).
    static void completeAllBut(int n) {
        // Has to follow SetUp(), which makes all objectives active again. The status of n is left
        // as it was, so the caller decides whether n is active or not yet offered.
        for (int other = 1; other <= objectives::kCount; ++other)
            if (other != n) Utility::setAchievementStatus(other, objectives::kCompleted);
    }
};

/// One condition: the site's event with the counters set so that the condition holds, and a
/// near miss at the same site that must not complete it.
struct Case {
    int objective;
    RunEventKind kind;
    // The event returned here is the one the test announces, so a near miss may differ in its kind
    // instead of a counter: objective 16 gets WallSmashed in place of MovingWallSmashed, and 14
    // gets Distance in place of OverUnder.
    std::function<RunEvent(const RunProbe&, bool hold)> prepare;  ///< sets the counters; returns the event
};

// Sites that read the run's counters alone need neither value nor detail, hence the zeros.
RunEvent event(RunEventKind kind, int value = 0, int detail = 0) { return RunEvent{kind, value, detail}; }

const std::vector<Case>& cases() {
    using K = RunEventKind;
    // The lambdas capture nothing and get the probe of the current run as an argument, so one
    // table serves all the runs of the test. The near miss lies on the side that tells the
    // comparison: 4 completes at 5 smashed walls and not at 6, so passing the number is not
    // enough, while 5 completes at 10 and not at 9. Objective 9 passes 300 in both passes and
    // differs in the clock, 15 seconds against 16.
    static const std::vector<Case> table = {
        {1, K::CoinTaken, [](const RunProbe& run, bool h) { run.setCoinsCollected(h ? 75 : 74); return event(K::CoinTaken); }},
        {26, K::WallSmashed, [](const RunProbe& run, bool h) { run.setPower(Power::PoweredFlight, true); run.setPoweredWallsSmashed(h ? 10 : 9); return event(K::WallSmashed); }},
        {4, K::WallSmashed, [](const RunProbe& run, bool h) { run.setWallsSmashed(h ? 5 : 6); return event(K::WallSmashed); }},
        {5, K::WallSmashed, [](const RunProbe& run, bool h) { run.setWallsSmashed(h ? 10 : 9); return event(K::WallSmashed); }},
        {19, K::WallSmashed, [](const RunProbe& run, bool h) { run.setWallsSmashed(h ? 100 : 99); return event(K::WallSmashed); }},
        {40, K::WallSmashed, [](const RunProbe&, bool h) { Utility::setTotalWallSmashedLifeTime(h ? 5000 : 5001); return event(K::WallSmashed); }},
        {16, K::MovingWallSmashed, [](const RunProbe&, bool h) { return event(h ? K::MovingWallSmashed : K::WallSmashed, 1); }},
        {28, K::MovingWallSmashed, [](const RunProbe&, bool h) { return event(K::MovingWallSmashed, h ? 4 : 3); }},
        {15, K::PickUpTaken, [](const RunProbe& run, bool h) { run.setPickupCount(h ? 2 : 3); return event(K::PickUpTaken, 0, kBodyKindStar); }},
        {35, K::PickUpTaken, [](const RunProbe& run, bool h) { run.setPowerKindsTaken(h ? 0x7u : 0x3u); return event(K::PickUpTaken, 0, kBodyKindTinyMode); }},
        {7, K::PowerCounted, [](const RunProbe&, bool h) { return event(K::PowerCounted, h ? 2 : 3, kBodyKindSpeedBurst); }},
        {32, K::PowerCounted, [](const RunProbe&, bool h) { return event(K::PowerCounted, h ? 10 : 9, kBodyKindSuperRocket); }},
        {12, K::PowerCounted, [](const RunProbe&, bool h) { return event(K::PowerCounted, 1, h ? kBodyKindBubbleShield : kBodyKindTinyMode); }},
        {21, K::Squeeze, [](const RunProbe&, bool h) { return event(h ? K::Squeeze : K::CoinTaken, 1); }},
        {22, K::Squeeze, [](const RunProbe& run, bool h) { run.setPower(Power::Tiny, h); run.setSqueezes(2); return event(K::Squeeze, 2); }},
        {25, K::Squeeze, [](const RunProbe& run, bool h) { run.setPower(Power::Tiny, true); run.setSqueezes(h ? 4 : 3); return event(K::Squeeze, run.squeezes()); }},
        // The score marks count when passed since the last tick: a coin between two ticks may
        // step over the mark itself; a score already past it when the objective is offered
        // does not count.
        {10, K::ScoreTick, [](const RunProbe& run, bool h) { run.setScoreChecked(h ? 3990 : 4100); run.setScore(h ? 4006 : 4101); return event(K::ScoreTick, run.score()); }},
        {17, K::ScoreTick, [](const RunProbe& run, bool h) { run.setScore(h ? 5000 : 4999); return event(K::ScoreTick, run.score()); }},
        {27, K::ScoreTick, [](const RunProbe& run, bool h) { run.setScoreChecked(9995); run.setScore(10004); run.setWallSmashedInRun(!h); return event(K::ScoreTick, run.score()); }},
        {29, K::ClockTick, [](const RunProbe&, bool h) { Utility::setScoreForAchieve(h ? 5000 : 4999); return event(K::ClockTick); }},
        {8, K::ClockTick, [](const RunProbe& run, bool h) { run.setMinutes(1); run.setSeconds(0); run.setPickedSomething(!h); return event(K::ClockTick); }},
        {18, K::ClockTick, [](const RunProbe& run, bool h) { run.setSeconds(h ? 0 : 59); return event(K::ClockTick); }},
        {2, K::ClockTick, [](const RunProbe& run, bool h) { run.setSeconds(h ? 30 : 29); return event(K::ClockTick); }},
        {3, K::ClockTick, [](const RunProbe& run, bool h) { run.setSeconds(30); run.setTouchedSomething(!h); return event(K::ClockTick); }},
        {6, K::Distance, [](const RunProbe& run, bool h) { run.setDistanceChecked(797); return event(K::Distance, h ? 803 : 799); }},
        {9, K::Distance, [](const RunProbe& run, bool h) { run.setDistanceChecked(299); run.setSeconds(h ? 15 : 16); return event(K::Distance, 300); }},
        {24, K::Distance, [](const RunProbe& run, bool h) { run.setDistanceChecked(h ? 9999 : 10000); return event(K::Distance, 10001); }},
        {14, K::OverUnder, [](const RunProbe&, bool h) { return event(h ? K::OverUnder : K::Distance, 0, 2001); }},
        {20, K::FloorDrop, [](const RunProbe&, bool h) { return event(K::FloorDrop, h ? 2 : 1); }},
        {33, K::Tap, [](const RunProbe&, bool h) { return event(K::Tap, h ? 2500 : 2501); }},
        {31, K::ExtraCounted, [](const RunProbe&, bool h) { return event(K::ExtraCounted, h ? 11 : 9, kExtrasTypeMysteryBox); }},
        {36, K::ExtraCounted, [](const RunProbe&, bool h) { Utility::setBrokenWallSpecialsStarted(h ? 5 : 4); return event(K::ExtraCounted, 1, kExtrasTypeBrokenWallSpecial); }},
        {41, K::ExtraCounted, [](const RunProbe&, bool h) { return event(K::ExtraCounted, h ? 130 : 110, kExtrasTypeWideLaneSpecial); }},
        {37, K::RunEnded, [](const RunProbe& run, bool h) { Utility::updateScores(500, "best"); Utility::setCharactorType(kCharacterTypeVinnyGreen); run.setScore(h ? 501 : 500); return event(K::RunEnded); }},
        {38, K::RunEnded, [](const RunProbe&, bool h) {
             for (int p = 0; p < kPowerTypeCount; ++p) Utility::setBarsInUpgrades(static_cast<PowerType>(p), Utility::getTopUpgradeLevel(static_cast<PowerType>(p)));
             // Has to come after the loop, which would otherwise raise this power to its top level
             // again. One power short of the top is enough to keep 38 open.
             if (!h) Utility::setBarsInUpgrades(kPowerTypeTinyMode, 4);
             return event(K::RunEnded); }},
        {11, K::RunEnded, [](const RunProbe&, bool h) { Utility::setTotalCoins(h ? 10000 : 10001); return event(K::RunEnded); }},
    };
    return table;
}

}  // namespace

TEST_F(SitesTest, EachConditionCompletesItsObjectiveOnlyWhenItHolds) {
    for (const Case& c : cases()) {
        // The near miss goes first, then the condition that holds, each on a run of its own.
        for (bool hold : {false, true}) {
            // The framework calls SetUp() once per test, so the run is replaced by hand here;
            // otherwise the counters and statuses of the previous pass would leak into this one.
            stopRun();
            SetUp();
            completeAllBut(c.objective);  // only the objective under test is active
            const RunEvent e = c.prepare(probe(), hold);
            // No frame is stepped between this and the checks: the objective has to complete
            // within the announcement itself.
            probe().announce(e.kind, e.value, e.detail);
            EXPECT_EQ(hold ? objectives::kCompleted : objectives::kActive, objectives::status(c.objective))
                << "objective " << c.objective << (hold ? " when its condition holds" : " on a near miss");
            // The status alone would not show a second unlock or one for another objective; the
            // list must hold exactly this number, or nothing on a near miss.
            EXPECT_EQ(hold ? std::vector<int>{c.objective} : std::vector<int>{}, unlockedInOrder())
                << "objective " << c.objective;
        }
    }
}

// Here all objectives stay active, so one announcement can complete several, and the expected
// lists also prove that no others were completed.
TEST_F(SitesTest, SitesTestSeveralObjectivesInTheirFixedOrder) {
    struct Order {
        // Unlike a Case, the function announces its events itself, since one entry needs two of
        // them.
        std::function<void(const RunProbe&)> site;
        std::vector<int> expected;
    };
    const std::vector<Order> orders = {
        {[](const RunProbe& run) {
             // The first event completes 26, 13, 4 and 40, the second 16 and 28. Five smashed
             // walls suit 4 but are too few for 5 and 19, which complete at 10 and 100. The moving
             // wall's value of 4 serves 28, whose near miss is 3.
             run.setPower(Power::PoweredFlight, true);
             run.setPoweredWallsSmashed(10);
             run.setWallTagStreak(10);
             run.setWallsSmashed(5);
             Utility::setTotalWallSmashedLifeTime(5000);
             run.announce(RunEventKind::WallSmashed);
             run.announce(RunEventKind::MovingWallSmashed, 4);
         },
         {26, 13, 4, 40, 16, 28}},
        {[](const RunProbe& run) {
             Utility::setScoreForAchieve(6000);
             // At 0 seconds the tick belongs to 8 and 18; 2 and 3 stay out because they complete
             // at 30.
             run.setSeconds(0);
             run.announce(RunEventKind::ClockTick);
         },
         {29, 8, 18}},
        {[](const RunProbe& run) {
             run.setPower(Power::Tiny, true);
             run.setSqueezes(4);
             run.announce(RunEventKind::Squeeze, 4);
         },
         {21, 22, 25}},
        {[](const RunProbe& run) {
             // With 0 as the distance last checked, a single event passes the marks of 6, 9 and 24
             // together. 9 also depends on the clock, which on this fresh run is still early
             // enough.
             run.setDistanceChecked(0);
             run.announce(RunEventKind::Distance, 10000);  // a test-sized leap over all three marks
         },
         {6, 9, 24}},
        {[](const RunProbe& run) {
             Utility::setTotalCoins(10000);
             for (int p = 0; p < kPowerTypeCount; ++p)
                 Utility::setBarsInUpgrades(static_cast<PowerType>(p), 5);
             // Chosen after the run has started, so the run itself still uses the pictures the
             // fixture has. The choice outlasts this run; the next SetUp() sets it back.
             Utility::setCharactorType(kCharacterTypeBellaRed);
             run.setScore(1);
             run.announce(RunEventKind::RunEnded);
         },
         {37, 38, 11}},
        {[](const RunProbe& run) {
             run.setPickupCount(2);
             // Three bits are set, as in the 0x7 of the table above, but not the same three, so 35
             // cannot hang on one fixed set of kinds.
             run.setPowerKindsTaken(0xEu);
             run.announce(RunEventKind::PickUpTaken, 0, kBodyKindSpeedBurst);
         },
         {15, 35}},
    };
    for (const Order& order : orders) {
        stopRun();
        SetUp();
        order.site(probe());
        EXPECT_EQ(order.expected, unlockedInOrder());
    }
    // The streak of 10 was set in the first entry's run, which has since been stopped; the last
    // run starts at 0 and its pick-up leaves it there.
    EXPECT_EQ(0, probe().wallTagStreak()) << "unchanged by the last site";
}

TEST_F(SitesTest, StreakRestartsAfterCompletingNothingLeftBehindOnly) {
    // Completing 13 sets the streak back to 0. Once 13 is completed the same event leaves the 10
    // alone, which also shows that announcing a smashed wall does not itself add to the streak.
    probe().setWallTagStreak(10);
    probe().announce(RunEventKind::WallSmashed);
    EXPECT_EQ(objectives::kCompleted, objectives::status(13));
    EXPECT_EQ(0, probe().wallTagStreak());
    probe().setWallTagStreak(10);
    probe().announce(RunEventKind::WallSmashed);
    EXPECT_EQ(10, probe().wallTagStreak()) << "13 is done: the streak goes on";
}

TEST_F(SitesTest, HelpRunCompletesNothing) {
    stopRun();
    startRun(PieceShape::Box, kSceneTypeHelp);
    ObjectiveTracker::instance().attach(*layer());
    // The statuses are set here, and read back at the end, under the normal scene type; the help
    // type is on again while the events are announced.
    Utility::setSceneType(kSceneTypeNormal);
    activateAll();
    Utility::setSceneType(kSceneTypeHelp);
    tw::NativeBridge::getInstance().clearSentMessages();
    // 75 coins and 30 seconds are the values that complete 1 and 2 in the table above, so the help
    // scene is the one thing left to hold them back.
    probe().setCoinsCollected(75);
    probe().setSeconds(30);
    probe().announce(RunEventKind::CoinTaken);
    probe().announce(RunEventKind::ClockTick);
    probe().announce(RunEventKind::RunEnded);
    EXPECT_TRUE(unlockedInOrder().empty());
    EXPECT_EQ(0, Utility::getGamesForAchieve()) << "a help run is no game for the objectives";
    // The scene type is not part of the run, so it is put back before the statuses are read and is
    // not left behind for later tests.
    Utility::setSceneType(kSceneTypeNormal);
    EXPECT_EQ(objectives::kActive, objectives::status(1));
    EXPECT_EQ(objectives::kActive, objectives::status(2));
}

// ---- the run's own sites --------------------------------------------------------------------

// The score ticker's marks on a real run: a score already past the mark when the objective is
// offered completes nothing; a later tick that passes the mark completes it, also when a coin
// carried the score over the mark between two ticks (so the tick never sees it exactly).
TEST_F(SitesTest, ScoreMarksCompleteWhenTheTickerPassesThemNotWhenOfferedPastThem) {
    struct Mark { int objective; int score; };
    for (const Mark m : {Mark{10, 4000}, Mark{27, 10000}}) {
        stopRun();
        SetUp();
        completeAllBut(m.objective);
        // The first tick must find the objective not offered: it goes from below the mark to past
        // it and would complete an active one. With the mark at 4000 that tick ends at 4051.
        Utility::setAchievementStatus(m.objective, objectives::kNotOffered);
        probe().setScore(m.score + 50);
        layer()->setScore();
        Utility::setAchievementStatus(m.objective, objectives::kActive);  // offered now, past the mark
        // This tick goes from 4051 to 4052, both past the mark, so nothing is passed while the
        // objective is active.
        layer()->setScore();
        EXPECT_EQ(objectives::kActive, objectives::status(m.objective))
            << "objective " << m.objective << " offered at score " << probe().score();

        // A fresh run is needed because the score last checked is already past the mark in the old
        // one.
        stopRun();  // the next run
        SetUp();
        completeAllBut(m.objective);
        // For the mark 4000: 3997 is set, the tick makes it 3998, the coin 4008 and the next tick
        // 4009. The ticker compares 3998 with 4009 and so finds the mark passed, although no tick
        // saw 4000.
        probe().setScore(m.score - 3);
        layer()->setScore();
        probe().setScore(probe().score() + 10);  // a coin between two ticks
        layer()->setScore();
        ASSERT_EQ(m.score + 9, probe().score()) << "two ticks of one point and a coin of ten";
        EXPECT_EQ(objectives::kCompleted, objectives::status(m.objective))
            << "objective " << m.objective << ": the ticker went from " << m.score - 2 << " to " << probe().score();
    }
}

TEST_F(SitesTest, The2500thTouchCompletesTapMaster) {
    // Two real touches from here cover both sides of the edge: the first makes 2499 and must not
    // complete 33, the second makes 2500.
    probe().setTapCount(2498);
    press();
    release();
    EXPECT_EQ(objectives::kActive, objectives::status(33)) << "2499th";
    press();
    release();
    EXPECT_EQ(objectives::kCompleted, objectives::status(33)) << "2500th";
    EXPECT_EQ(objectives::kActive, objectives::status(36));
}

TEST_F(SitesTest, OverOneWallThenUnderTheNextCompletesOverUnder) {
    tw::Sprite* character = probe().characterSprite();
    // A horizontal position inside the band in which a wall counts as being at the character; 0.2
    // of the width, used below, lies outside it.
    const float x = 0.245f * kWidth;
    Obstacle* low = addWall(kObstacleTypeSolid, tw::Vec2(x, character->getPositionY() - 60.f));
    // With the wall 60 below the character, this pass notes its tag as the obstacle flown over,
    // which the next wall is then measured against.
    layer()->moveObstacleObjects();
    EXPECT_EQ(low->getSprite()->getTag(), probe().overObstacleTag());
    // Moved off the left edge, so that the first wall is out of the band during the later passes.
    low->getSprite()->setPositionX(-40.f);
    Obstacle* high = addWall(kObstacleTypeSolid, tw::Vec2(0.2f * kWidth, character->getPositionY() + 60.f));
    // The second wall has to be the very next one by tag for the pair to count, so the test stops
    // here if the numbering differs.
    ASSERT_EQ(low->getSprite()->getTag() + 1, high->getSprite()->getTag());
    layer()->moveObstacleObjects();
    EXPECT_EQ(objectives::kActive, objectives::status(14)) << "x 0.2 w is outside the band";
    // The height stays the same and just the horizontal position changes, so the band alone
    // decides between the two checks.
    high->getSprite()->setPositionX(x);
    layer()->moveObstacleObjects();
    EXPECT_EQ(objectives::kCompleted, objectives::status(14));
}

TEST_F(SitesTest, RunEndAddsEachPartOfTheScoreToTheObjectiveCountersOnce) {
    probe().setScore(3000);
    probe().announce(RunEventKind::RunEnded);
    probe().setScore(3500);  // continued, then died again
    probe().announce(RunEventKind::RunEnded);
    // The second end adds the 500 points gained since the first, not 3500 again, and no second
    // game.
    EXPECT_EQ(1, Utility::getGamesForAchieve());
    EXPECT_EQ(3500, Utility::getScoreForAchieve());
    // Adding the full score at both ends would give 6500 and complete 29 on this tick. Five
    // seconds keeps the tick away from the objectives tied to 0 and 30.
    probe().setSeconds(5);
    probe().announce(RunEventKind::ClockTick);
    EXPECT_EQ(objectives::kActive, objectives::status(29)) << "3500 is not over 4999";
}

TEST_F(SitesTest, RealContactsFeedTheirObjectives) {
    RunProbe run = probe();
    // Walls: the fifth smash of the run completes "Crush 'Em"; the moving one "Moving Target".
    for (int i = 0; i < 4; ++i) run.layer()->playWallBreakAnimation(addWall(kObstacleTypeWeakWall, tw::Vec2(400.f, 150.f))->userData.get());
    EXPECT_EQ(objectives::kActive, objectives::status(4));
    // The last argument makes it a moving wall, so this one smash is both the fifth of the run for
    // 4 and the moving one for 16.
    run.layer()->playWallBreakAnimation(addWall(kObstacleTypeWeakWall, tw::Vec2(400.f, 150.f), true)->userData.get());
    EXPECT_EQ(objectives::kCompleted, objectives::status(4));
    EXPECT_EQ(objectives::kCompleted, objectives::status(16));
    EXPECT_EQ(objectives::kActive, objectives::status(5));

    // Pick-ups: a bubble shield completes "Mr Bubbles", the second pick-up "Double Up".
    addPickUp(kBodyKindBubbleShield, characterAt());
    // The pick-up is placed on the character, and the contact is handled in this frame; before it
    // nothing has been taken.
    step(1);
    EXPECT_EQ(objectives::kCompleted, objectives::status(12));
    EXPECT_EQ(objectives::kActive, objectives::status(15));
    addPickUp(kBodyKindStar, characterAt());
    step(1);
    EXPECT_EQ(objectives::kCompleted, objectives::status(15));
}

TEST_F(SitesTest, SecondFloorDropAfterTheCeilingGrassCompletesBigDropsWithoutAPanel) {
    step(2);
    RunProbe run = probe();
    // Lays the piece on the character for two frames, then moves it two screen widths to the left
    // for two more, so that it no longer touches when the next piece is laid.
    auto touch = [&](RandomParallaxBg* piece, bool ceiling) {
        putWallOnCharacter(piece, ceiling);
        step(2);
        piece->getSprite()->setPositionX(-2.f * kWidth);
        step(2);
    };
    // The ceiling touch has to come first, as the drops are counted from it. One is enough for
    // both drops below.
    touch(run.cavePiece(CavePool::CeilingGrass, 0), true);
    ASSERT_TRUE(run.ceilingTouched());
    touch(run.cavePiece(CavePool::FloorGrass, 0), false);
    EXPECT_EQ(1, run.floorDropCount());
    EXPECT_EQ(objectives::kActive, objectives::status(20));
    // Taken just before the completing drop, so that a panel added to the layer would show as
    // extra children.
    const size_t children = run.layer()->getChildrenCount();
    // Another piece than the first drop's, with no new ceiling touch in between; the count still
    // goes from 1 to 2.
    touch(run.cavePiece(CavePool::FloorGrass, 1), false);
    EXPECT_EQ(2, run.floorDropCount());
    EXPECT_EQ(objectives::kCompleted, objectives::status(20));
    EXPECT_EQ(objectives::kActive, objectives::status(23));
    EXPECT_LE(run.layer()->getChildrenCount(), children + 1) << "a grass burst at most; no completion panel";
}
