// The game's messages to the platform side, each with its parameter names.
#include "game/GameBridge.h"

#include "engine/bridge/NativeBridge.h"  // tw::NativeBridge, tw::BridgeParams
#include "engine/core/Director.h"        // tw::Director::end

namespace GameBridge {

namespace {
// Turns each game request into a named message with text parameters and sends it through the
// single NativeBridge instance. Numbers travel as decimal strings, and no sender returns a result.
// Only requestQuit also registers a call-back, so the game ends when the platform invokes that,
// not when the message is sent.
tw::NativeBridge& bridge() { return tw::NativeBridge::getInstance(); }
}  // namespace

void requestQuit(const char* group) {
    // The lambda captures nothing, so it stays valid after this function returns.
    bridge().addCallback(kResetListener, group, nullptr, [](tw::Ref*, const tw::BridgeParams&) {
        tw::Director::getInstance()->end();
    });
    // Sent last, so the call-back is already registered even if the answer comes during this call.
    bridge().send("quitGame");
}

void showLeaderboards() { bridge().send("leaderBoardController"); }

void showAchievements() { bridge().send("achievementController"); }

void submitScore(const std::string& leaderBoardId, int score) {
    // A score of 1500 is sent as the text "1500".
    bridge().send("submitScore", {{"leaderBoardId", leaderBoardId}, {"score", std::to_string(score)}});
}

void setDefaultPlayer() { bridge().send("setDefaultPlayer"); }

void unlockAchievement(const std::string& unlockId, bool withMessage, const std::string& message) {
    tw::BridgeParams params = {{"unlockId", unlockId}};
    // Without the flag the key is absent, not empty, and `message` is ignored.
    if (withMessage) params["msgString"] = message;
    bridge().send("unlockAchievement", params);
}

void sendFlurryReport(const std::string& eventName) {
    bridge().send("sendFlurryReport", {{"FLURRY_EVENT", eventName}});
}

void showNotEnoughCoinsDialogue(const std::string& title, const std::string& message,
                                const std::string& button0, const std::string& button1,
                                const std::string& button2, const std::string& callFromScreen) {
    // All six keys are sent even when a button's text is empty.
    bridge().send("showNotEnoughCoinsDialogue", {{"title", title},
                                                 {"message", message},
                                                 {"button0", button0},
                                                 {"button1", button1},
                                                 {"button2", button2},
                                                 {"callFromScreen", callFromScreen}});
}

void showMoreApps() { bridge().send("showMoreApps"); }

void sendFeedbackByMail(const std::string& mailTo, const std::string& subject) {
    // These keys start with a capital, unlike "leaderBoardId"; the quoted spelling is what gets
    // sent, whatever the argument is called.
    bridge().send("sendFeedbackByMail", {{"MailTo", mailTo}, {"Subject", subject}});
}

void initiateFacebookLogin(int currentScore) {
    bridge().send("initiateFacebookLogin", {{"CurrentScore", std::to_string(currentScore)}});
}

}  // namespace GameBridge
