// Every key under which the game persists a value. Only the Utility implementation files include
// this header: no other code spells a key.
#pragma once

#include <string>  // std::string

namespace ProfileKeys {

// Wallets and the last run
constexpr const char* kTotalCoins = "totalCoins";
constexpr const char* kTotalStars = "totalStars";
constexpr const char* kCurrentScore = "currentScore";

// Extras inventory and selection
constexpr const char* kTotalMysteryBox = "totalMysteryBox";
constexpr const char* kTotalRocketSpecial = "totalRocketSpecial";
constexpr const char* kTotalExtraLifeSpecial = "totalExtraLifeSpecial";
constexpr const char* kTotalBrokenWallSpecial = "totalBrokenWallSpecial";
constexpr const char* kTotalWideLaneSpecial = "totalWideLaneSpecial";
constexpr const char* kSelectedExtrasPower = "selectedExtrasPower";

// Bests of a single game
constexpr const char* kLongestDistance = "longestDistance";
constexpr const char* kMostWallSmashed = "mostWallSmashed";
constexpr const char* kMostTightSqueezes = "mostTightSqueezes";
constexpr const char* kLongestGame = "longestGame";

// Lifetime counters
constexpr const char* kTotalGamesPlayed = "totalGamesPlayed";
constexpr const char* kTotalWallSmashedLifeTime = "totalWallSmashedLifeTime";
constexpr const char* kTotalTightSqueezesLifeTime = "totalTightSqueezesLifeTime";
constexpr const char* kTotalRovArovs = "totalRovArovs";
constexpr const char* kWideLaneSeconds = "wideLaneSeconds";
constexpr const char* kMysteryBoxCount = "mysterBoxCount";  // spelled so in existing profiles
constexpr const char* kBrokenWallSpecialsStarted = "brokenWallSpecialsStarted";

// Objective counters
constexpr const char* kGameNo = "gameNo";
constexpr const char* kScoreNo = "scoreNo";

// Settings and flags
constexpr const char* kFirstRun = "firstrun";
constexpr const char* kSounds = "sounds";
constexpr const char* kMusic = "music";
constexpr const char* kDefaultPlayerName = "defaultPlayerName";

/// "keyForBarsInUpgrades_<power>" for PowerType 0-4.
inline std::string barsInUpgrades(int powerType) {
    return "keyForBarsInUpgrades_" + std::to_string(powerType);
}
/// "kAchievement_<n>" for objective n = 1-41.
inline std::string achievementStatus(int n) { return "kAchievement_" + std::to_string(n); }
/// "num_<place>" and "Name_num_<place>" for high-score place 0-19.
inline std::string highScore(int place) { return "num_" + std::to_string(place); }
inline std::string highScoreName(int place) { return "Name_num_" + std::to_string(place); }

}  // namespace ProfileKeys
