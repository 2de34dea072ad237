// The game-over screen reached in a real run: when the name box shows, that the name enters the
// table exactly once and exactly as written (any text, cut at a character boundary), the
// fireworks for a top-three score, and that the first way out wins.
#include "tests/overlays/OverlayFixture.h"

#include <string>  // std::string

#include "engine/bridge/NativeBridge.h"  // tw::NativeBridge::sentMessages
#include "engine/ui/EditBox.h"       // tw::EditBox
#include "game/Leaderboards.h"       // Leaderboards: the boards the scores screen re-posts to
#include "overlays/ContinueLayer.h"  // ContinueLayer
#include "overlays/GameOverLayer.h"  // GameOverLayer
#include "profile/Utility.h"         // Utility

namespace {

/// The run's score once its offer shows (the run end wrote it).
int scoreAtOffer(ContinueLayer* offer) { return offer ? Utility::getTotalScore() : -1; }

void fillTable(int score) {
    for (int place = 0; place < Utility::kHighScorePlaces; ++place) Utility::updateScores(score, "Full");
}

}  // namespace

class GameOverTest : public OverlayTest {
protected:
    /// Plays the run into its offer, lets `beforeGameOver` change the profile, closes the offer.
    GameOverLayer* reachGameOver(const std::function<void(int score)>& beforeGameOver = nullptr) {
        launch();
        ContinueLayer* offer = stepUntilShown<ContinueLayer>(3000);
        score_ = scoreAtOffer(offer);
        if (!offer) return nullptr;
        if (beforeGameOver) beforeGameOver(score_);
        press(offer, ContinueLayer::kClose);
        return find<GameOverLayer>();
    }
    int score_ = 0;
};

TEST_F(GameOverTest, AScoreThatEntersTheTableGetsTheNameBoxAndIsStoredOnceWhenLeaving) {
    GameOverLayer* gameOver = reachGameOver();
    ASSERT_NE(nullptr, gameOver);
    ASSERT_GT(score_, 0);
    ASSERT_NE(nullptr, gameOver->nameBox()) << "an empty table takes any positive score";
    EXPECT_EQ("player", gameOver->nameBox()->getText()) << "the offered name";
    EXPECT_TRUE(gameOver->hasFireworks());
    recordScreens();
    ASSERT_TRUE(press(gameOver, GameOverLayer::kScores));
    EXPECT_EQ(score_, Utility::getPlayerScore(0)) << "written before the scores screen opens";
    EXPECT_EQ("player", Utility::getPlayerName(0));
    gameOver->removeFromParent(true);  // leaving the stage does not write it again
    EXPECT_EQ(0, Utility::getPlayerScore(1));
    EXPECT_EQ((std::vector<Screen>{Screen::Scores}), screens.shown);
}

// The run's score and distance go to the same two boards as the scores screen's re-post, so
// the platform keeps one high-score board, not two.
TEST_F(GameOverTest, TheResultsArePostedToTheGamesTwoLeaderboards) {
    tw::NativeBridge::getInstance().clearSentMessages();  // what earlier tests sent
    GameOverLayer* gameOver = reachGameOver();
    ASSERT_NE(nullptr, gameOver);
    std::vector<std::string> posted;
    for (const auto& message : tw::NativeBridge::getInstance().sentMessages()) {
        if (message.name != "submitScore") continue;
        posted.push_back(message.params.at("leaderBoardId") + "=" + message.params.at("score"));
    }
    const std::vector<std::string> expected = {
        std::string(Leaderboards::highScoreId(Utility::isAndroid)) + "=" + std::to_string(score_),
        std::string(Leaderboards::distanceId(Utility::isAndroid)) + "=" + std::to_string(Utility::getTotalDistance())};
    EXPECT_EQ(expected, posted);
}

TEST_F(GameOverTest, NamesRoundTripExactlyAndLongOnesAreCutAtACharacterBoundary) {
    struct Case {
        std::string typed, stored;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes
    std::string twelve, ten;
    for (int i = 0; i < 12; ++i) twelve += emoji;
    for (int i = 0; i < 10; ++i) ten += emoji;
    for (const Case& c : {Case{"<&\"'\t\x01" "Zo\xC3\xAB", "<&\"'\t\x01" "Zo\xC3\xAB"}, Case{twelve, ten},
                          Case{"", ""}}) {
        SCOPED_TRACE(c.typed);
        GameOverLayer* gameOver = reachGameOver();
        ASSERT_NE(nullptr, gameOver);
        ASSERT_NE(nullptr, gameOver->nameBox());
        gameOver->nameBox()->setText(c.typed);
        recordScreens();
        ASSERT_TRUE(press(gameOver, GameOverLayer::kMenu));
        gameOver->removeFromParent(true);  // the scene change takes it off the stage
        reloadProfile();
        EXPECT_EQ(c.stored, Utility::getPlayerName(0));
        EXPECT_EQ(score_, Utility::getPlayerScore(0));
        TearDown();
        SetUp();
    }
}

TEST_F(GameOverTest, NoNameBoxForAScoreThatOnlyEqualsTheLastPlace) {
    GameOverLayer* gameOver = reachGameOver([](int score) { fillTable(score); });
    ASSERT_NE(nullptr, gameOver);
    EXPECT_EQ(nullptr, gameOver->nameBox());
    EXPECT_FALSE(gameOver->hasFireworks()) << "not above any of the top three";
    recordScreens();
    press(gameOver, GameOverLayer::kMenu);
    gameOver->removeFromParent(true);
    EXPECT_EQ("Full", Utility::getPlayerName(19)) << "nothing enters the table";
}

TEST_F(GameOverTest, FireworksForAScoreAboveTheThirdPlaceOnly) {
    for (int third : {1, 1000000}) {
        SCOPED_TRACE(third);
        GameOverLayer* gameOver = reachGameOver([third](int) {
            Utility::updateScores(2000000, "A");
            Utility::updateScores(2000000, "B");
            Utility::updateScores(third, "C");
        });
        ASSERT_NE(nullptr, gameOver);
        EXPECT_EQ(third < score_, gameOver->hasFireworks());
        EXPECT_NE(nullptr, gameOver->nameBox()) << "place 19 is empty";
        TearDown();
        SetUp();
    }
}

TEST_F(GameOverTest, TheFirstWayOutWinsAndLaterPressesOnlyClick) {
    GameOverLayer* gameOver = reachGameOver();
    ASSERT_NE(nullptr, gameOver);
    recordScreens();
    ASSERT_TRUE(press(gameOver, GameOverLayer::kNewGame));
    EXPECT_TRUE(gameOver->isBusy());
    press(gameOver, GameOverLayer::kMenu);
    press(gameOver, GameOverLayer::kScores);
    EXPECT_EQ((std::vector<Screen>{Screen::Game}), screens.shown);
    EXPECT_EQ(0, Utility::getPlayerScore(0)) << "the ignored scores press wrote nothing";
}
