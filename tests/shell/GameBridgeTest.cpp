// The game's bridge messages as the platform side receives them, the quit confirmation that ends
// the application, and the achievement unlock that is sent once per profile.
#include <gtest/gtest.h>

#include "engine/bridge/NativeBridge.h"  // tw::NativeBridge
#include "engine/core/Director.h"        // tw::Director
#include "game/GameBridge.h"
#include "tests/profile/ProfileFixture.h"

namespace {

// Fixture for tests that read what the game sent through the bridge. The bridge and the director
// are singletons that outlive a single test, so both are reset before and after each one;
// otherwise sent messages or an ending director could carry over and upset the counts and the
// isEnding() checks.
class GameBridgeTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        tw::NativeBridge::getInstance().reset();
        tw::Director::getInstance()->reset();
    }
    void TearDown() override {
        tw::NativeBridge::getInstance().reset();
        tw::Director::getInstance()->reset();
        ProfileTest::TearDown();
    }
    // Needs at least one sent message, since back() on an empty list is undefined. Where a send is
    // in doubt, assert sentCount() first.
    static const tw::NativeBridge::SentMessage& last() {
        return tw::NativeBridge::getInstance().sentMessages().back();
    }
    static size_t sentCount() { return tw::NativeBridge::getInstance().sentMessages().size(); }
};

}  // namespace

TEST_F(GameBridgeTest, MessagesCarryTheirParameterNames) {
    GameBridge::submitScore("board", 4200);
    EXPECT_EQ("submitScore", last().name);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Numbers travel as text, so 4200 arrives as "4200".
    EXPECT_EQ((tw::BridgeParams{{"leaderBoardId", "board"}, {"score", "4200"}}), last().params);
    GameBridge::showNotEnoughCoinsDialogue("T", "M", "OK", "", "", "scoreScreen");
    EXPECT_EQ("showNotEnoughCoinsDialogue", last().name);
    // Empty button labels are still sent, as empty values under their own keys.
    EXPECT_EQ((tw::BridgeParams{{"title", "T"},
                                {"message", "M"},
                                {"button0", "OK"},
                                {"button1", ""},
                                {"button2", ""},
                                {"callFromScreen", "scoreScreen"}}),
              last().params);
    GameBridge::initiateFacebookLogin(-7);
    EXPECT_EQ((tw::BridgeParams{{"CurrentScore", "-7"}}), last().params);
    GameBridge::sendFeedbackByMail("a@b.c", "Hi");
    EXPECT_EQ((tw::BridgeParams{{"MailTo", "a@b.c"}, {"Subject", "Hi"}}), last().params);
}

TEST_F(GameBridgeTest, QuitEndsTheApplicationOnlyWhenThePlatformConfirms) {
    GameBridge::requestQuit(GameBridge::kGameSceneSelectors);
    EXPECT_EQ("quitGame", last().name);
    EXPECT_TRUE(last().params.empty());
    // One loop step with no answer posted shows that the request alone does not end the
    // application.
    tw::Director::getInstance()->mainLoopStep();
    EXPECT_FALSE(tw::Director::getInstance()->isEnding()) << "no answer yet";
    // Plays the platform's confirmation; the result is checked after the next loop step.
    tw::NativeBridge::getInstance().post(GameBridge::kResetListener);
    tw::Director::getInstance()->mainLoopStep();
    EXPECT_TRUE(tw::Director::getInstance()->isEnding());
}

TEST_F(GameBridgeTest, AnAchievementIsUnlockedOncePerProfileAndNeverInAHelpRun) {
    Utility::isAndroid = true;
    Utility::setSceneType(kSceneTypeHelp);
    Utility::unlockAchievemnt("com.quavorn.goldrush", "");
    EXPECT_EQ(0u, sentCount());

    // Same id as in the help run: this send also proves that the refused attempt did not mark the
    // achievement as sent.
    Utility::setSceneType(kSceneTypeNormal);
    Utility::unlockAchievemnt("com.quavorn.goldrush", "");
    // Stops the test here if nothing was sent, because last() below needs a message.
    ASSERT_EQ(1u, sentCount());
    EXPECT_EQ("unlockAchievement", last().name);
    EXPECT_EQ((tw::BridgeParams{{"unlockId", "com.quavorn.goldrush"}}), last().params);
    // The flag's key is the achievement id itself.
    EXPECT_TRUE(hasKeyOnDisk("com.quavorn.goldrush")) << "the sent flag is written at once";

    Utility::resetAllUserDefault();
    Utility::unlockAchievemnt("com.quavorn.goldrush", "");
    // The count runs from SetUp, so still 1 means the call after the reset added nothing.
    EXPECT_EQ(1u, sentCount()) << "a reset must not send an achievement again";
}
