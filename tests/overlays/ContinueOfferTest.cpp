// The continue offer reached in a real run: its price is the run's continue count, stars carry
// the same run on with its score and distance, too few stars change nothing, closing counts the
// run's thrusts and a timeout does not, and the countdown shows 10 down to 0 and declines a
// second after 0.
#include "tests/overlays/OverlayFixture.h"

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/render/Label.h"     // tw::Label::getString
#include "overlays/ContinueLayer.h"  // ContinueLayer
#include "engine/core/Application.h"  // tw::Application
#include "overlays/GameOverLayer.h"  // GameOverLayer
#include "overlays/PauseLayer.h"     // PauseLayer
#include "profile/Utility.h"         // Utility
#include "run/loop/GameLayer.h"           // GameLayer

TEST_F(OverlayTest, StarsBuyContinuesAtOneThenTwoAndTheRunGoesOnWhereItStopped) {
    launch([] { Utility::setTotalStars(3); });
    RunProbe game = probe();
    for (int death = 1; death <= 2; ++death) {
        ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
        ASSERT_NE(nullptr, offer) << "death " << death;
        EXPECT_EQ(death, offer->price()) << "death " << death;
        EXPECT_EQ(death, game.continueCount());
        const int distance = game.distance(), score = game.score();
        // Away and back during the offer: the offer and its countdown stay as they were.
        const int countdown = offer->countdown();
        tw::Application::getInstance()->applicationDidEnterBackground();
        tw::Application::getInstance()->applicationWillEnterForeground();
        EXPECT_EQ(offer, find<ContinueLayer>());
        EXPECT_EQ(countdown, offer->countdown());
        ASSERT_TRUE(press(offer, ContinueLayer::kContinue));
        EXPECT_EQ(nullptr, find<ContinueLayer>()) << "the offer leaves at once";
        EXPECT_EQ(game.layer(), run()) << "the same run goes on";
        EXPECT_EQ(distance, game.distance());
        EXPECT_EQ(score, game.score());
        EXPECT_TRUE(game.running());
        EXPECT_TRUE(game.power(Power::WallBreaking)) << "a second of wall breaking after a continue";
        EXPECT_NE(nullptr, game.character()) << "a fresh character";
        step(30);
        EXPECT_GT(game.distance(), distance) << "the cave scrolls again";
        EXPECT_EQ(nullptr, PauseLayer::shown()) << "the player chose to go on: no pause screen";
    }
    EXPECT_EQ(0, Utility::getTotalStars()) << "1 + 2 stars spent";

    // The third offer costs 3: with no stars left the press only clicks.
    ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
    ASSERT_NE(nullptr, offer);
    EXPECT_EQ(3, offer->price());
    step(60);
    const int countdown = offer->countdown();
    ASSERT_TRUE(press(offer, ContinueLayer::kContinue));
    step();
    EXPECT_EQ(offer, find<ContinueLayer>()) << "too few stars: the offer stays";
    EXPECT_EQ(0, Utility::getTotalStars());
    EXPECT_EQ(countdown, offer->countdown()) << "and its countdown goes on";
}

TEST_F(OverlayTest, TheCountdownShowsTenToZeroAndDeclinesElevenSecondsAfterTheOfferWithoutCountingThrusts) {
    launch();
    ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
    ASSERT_NE(nullptr, offer);
    probe().setTapCount(7);
    EXPECT_EQ(10, offer->countdown());
    int frames = 0;
    std::vector<std::string> shown;  // the texts the label showed, each once, with their frames
    std::vector<int> from;
    const auto look = [&] {
        if (ContinueLayer* still = find<ContinueLayer>()) {
            const std::string text = still->countdownLabel()->getString();
            if (shown.empty() || shown.back() != text) {
                shown.push_back(text);
                from.push_back(frames);
            }
        }
    };
    look();
    while (find<GameOverLayer>() == nullptr && frames < 800) {
        step();
        ++frames;
        look();
    }
    EXPECT_EQ(660, frames) << "eleven seconds of 60 frames";
    EXPECT_EQ((std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}), shown);
    ASSERT_EQ(11u, from.size());
    EXPECT_EQ(600, from.back()) << "\"0\" shows for the last second";
    EXPECT_EQ(nullptr, find<ContinueLayer>());
    EXPECT_EQ(0, Utility::getTotalRovArovs()) << "a timeout adds no thrusts";
}

TEST_F(OverlayTest, ClosingTheOfferCountsTheRunsThrustsAndShowsTheGameOver) {
    launch([] { Utility::setTotalRovArovs(100); });
    ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
    ASSERT_NE(nullptr, offer);
    probe().setTapCount(7);
    ASSERT_TRUE(press(offer, ContinueLayer::kClose));
    EXPECT_EQ(107, Utility::getTotalRovArovs());
    EXPECT_EQ(nullptr, find<ContinueLayer>());
    EXPECT_NE(nullptr, find<GameOverLayer>());
}

TEST_F(OverlayTest, TheOfferAndTheGameOverTestTheirObjectives) {
    launch([] {
        for (int n : {23, 34, 39}) Utility::setAchievementStatus(n, 1);
        Utility::setTotalRovArovs(25000);
        for (int place = 0; place < Utility::kHighScorePlaces; ++place) Utility::updateScores(20000, "Full");
    });
    probe().setContinueCount(4);  // this death's offer is the fifth of the run
    ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
    ASSERT_NE(nullptr, offer);
    EXPECT_EQ(2, Utility::getAchievementStatus(39)) << "never say die: the fifth offer";
    EXPECT_EQ(1, Utility::getAchievementStatus(34)) << "not before the offer is closed";
    probe().setTapCount(1);
    ASSERT_TRUE(press(offer, ContinueLayer::kClose));
    EXPECT_EQ(2, Utility::getAchievementStatus(34)) << "more than 25000 thrusts in all";
    EXPECT_EQ(2, Utility::getAchievementStatus(23)) << "place 19 above 10000 when the game over opens";
}
