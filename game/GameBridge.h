// The game's side of the native message bridge: the names of the messages it sends to the
// platform side and of the call-back groups it registers, and one sender per message so that
// every parameter name is spelled once. Messages never wait for an answer.
#pragma once

#include <string>  // std::string

namespace GameBridge {

// ---------------------------------------------------------------------------------------------
// Call-back groups and call-back names

constexpr const char* kGameSceneSelectors = "GameSceneSelectors";    ///< back key in a run
constexpr const char* kMenuSceneSelectors = "MenuSceneSelectors";    ///< back key on the menu
constexpr const char* kGetCoinsSelector = "getCoinsSelector";        ///< while the menu shows
constexpr const char* kScoreScreenSelector = "scoreScreenSelector";  ///< while scores show

constexpr const char* kResetListener = "resetListener";  ///< quit confirmed: end the game
constexpr const char* kStopAnimations = "stopAnimations";
constexpr const char* kStartAnimations = "startAnimations";
constexpr const char* kReplaceWithMainMenuScreen = "replaceWithMainMenuScreen";

// ---------------------------------------------------------------------------------------------
// Messages

/// Back key: registers "resetListener" in `group` (the platform calls it when the player
/// confirms; it ends the application), then sends "quitGame". The back-key groups are never
/// removed; screens remove their own groups with tw::NativeBridge::removeGroup when they leave.
void requestQuit(const char* group);
/// "leaderBoardController": show the leaderboards.
void showLeaderboards();
/// "achievementController": show the achievements.
void showAchievements();
/// "submitScore" with "leaderBoardId" and "score" (decimal).
void submitScore(const std::string& leaderBoardId, int score);
/// "setDefaultPlayer".
void setDefaultPlayer();
/// "unlockAchievement" with "unlockId"; "msgString" is added when `withMessage` (the non-Android
/// platform).
void unlockAchievement(const std::string& unlockId, bool withMessage, const std::string& message);
/// "sendFlurryReport" with "FLURRY_EVENT" = `eventName`.
void sendFlurryReport(const std::string& eventName);
/// "showNotEnoughCoinsDialogue": an alert; an empty button text means no such button.
void showNotEnoughCoinsDialogue(const std::string& title, const std::string& message,
                                const std::string& button0, const std::string& button1,
                                const std::string& button2, const std::string& callFromScreen);
/// "showMoreApps".
void showMoreApps();
/// "sendFeedbackByMail" with "MailTo" and "Subject".
void sendFeedbackByMail(const std::string& mailTo, const std::string& subject);
/// "initiateFacebookLogin" with "CurrentScore" (decimal).
void initiateFacebookLogin(int currentScore);

}  // namespace GameBridge
