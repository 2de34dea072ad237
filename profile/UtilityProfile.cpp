// Utility's persisted values: settings and first run, wallets, extras, upgrade levels, bests,
// lifetime counters and the objective statuses and counters.
#include <cassert>  // assert
#include <string>   // std::string

#include "profile/ProfileKeys.h"   // every key
#include "profile/ProfileStore.h"  // ProfileStore
#include "profile/Utility.h"
#include "game/GameBridge.h"      // GameBridge::unlockAchievement

namespace {


/// Keep-the-larger rule of the bests: a value that is not smaller than the stored best replaces it.
void storeIfNotSmaller(const char* key, int value) {
    if (value >= ProfileStore::getInt(key)) ProfileStore::setInt(key, value);
}

bool isHelpRun() { return Utility::getSceneType() == kSceneTypeHelp; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings and first run

bool Utility::shouldPlaySounds() { return ProfileStore::getBool(ProfileKeys::kSounds); }
void Utility::setShouldPlaySounds(bool on) { ProfileStore::setBool(ProfileKeys::kSounds, on); }
bool Utility::shouldPlayBackgroundMusic() { return ProfileStore::getBool(ProfileKeys::kMusic); }
void Utility::setShouldPlayBackgroundMusic(bool on) {
    ProfileStore::setBool(ProfileKeys::kMusic, on);
}
bool Utility::getFirstRun() { return ProfileStore::getBool(ProfileKeys::kFirstRun); }

bool Utility::applyFirstRunDefaults() {
    if (getFirstRun()) return false;
    ProfileStore::setBool(ProfileKeys::kFirstRun, true);
    ProfileStore::setBool(ProfileKeys::kMusic, true);
    ProfileStore::setBool(ProfileKeys::kSounds, true);
    // A new profile is written at once, so a launch that is killed early still knows it ran.
    ProfileStore::flush();
    return true;
}

std::string Utility::getDefaultPlayerName() {
    return ProfileStore::getString(ProfileKeys::kDefaultPlayerName);
}
void Utility::setDefaultPlayerName(const char* name) {
    ProfileStore::setString(ProfileKeys::kDefaultPlayerName, name ? name : "");
}

void Utility::flushProfile() { ProfileStore::flushIfDirty(); }

// ---------------------------------------------------------------------------------------------
// Wallets, last run, extras

int Utility::getTotalCoins() { return ProfileStore::getInt(ProfileKeys::kTotalCoins); }
void Utility::setTotalCoins(int coins) { ProfileStore::setInt(ProfileKeys::kTotalCoins, coins); }
int Utility::getTotalStars() {
    const int stars = ProfileStore::getInt(ProfileKeys::kTotalStars);
    return stars < 0 ? 0 : stars;
}
void Utility::setTotalStars(int stars) { ProfileStore::setInt(ProfileKeys::kTotalStars, stars); }
int Utility::getTotalScore() { return ProfileStore::getInt(ProfileKeys::kCurrentScore); }
void Utility::setTotalScore(int score) { ProfileStore::setInt(ProfileKeys::kCurrentScore, score); }

int Utility::getTotalMysteryBox() { return ProfileStore::getInt(ProfileKeys::kTotalMysteryBox); }
void Utility::setTotalMysteryBox(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalMysteryBox, count);
}
int Utility::getTotalRocketSpecial() {
    return ProfileStore::getInt(ProfileKeys::kTotalRocketSpecial);
}
void Utility::setTotalRocketSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalRocketSpecial, count);
}
int Utility::getTotalExtraLifeSpecial() {
    return ProfileStore::getInt(ProfileKeys::kTotalExtraLifeSpecial);
}
void Utility::setTotalExtraLifeSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalExtraLifeSpecial, count);
}
int Utility::getTotalBrokenWallSpecial() {
    return ProfileStore::getInt(ProfileKeys::kTotalBrokenWallSpecial);
}
void Utility::setTotalBrokenWallSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalBrokenWallSpecial, count);
}
int Utility::getTotalWideLaneSpecial() {
    return ProfileStore::getInt(ProfileKeys::kTotalWideLaneSpecial);
}
void Utility::setTotalWideLaneSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalWideLaneSpecial, count);
}
int Utility::getSelectedExtrasPower() {
    return ProfileStore::getInt(ProfileKeys::kSelectedExtrasPower);
}
void Utility::setSelectedExtrasPower(ExtrasType type) {
    ProfileStore::setInt(ProfileKeys::kSelectedExtrasPower, type);
}

// ---------------------------------------------------------------------------------------------
// Upgrades

int Utility::getBarsInUpgrades(PowerType type) {
    return ProfileStore::getInt(ProfileKeys::barsInUpgrades(type));
}
void Utility::setBarsInUpgrades(PowerType type, int level) {
    ProfileStore::setInt(ProfileKeys::barsInUpgrades(type), level);
}
void Utility::raiseUnsetUpgradeLevels() {
    for (int power = 0; power < kPowerTypeCount; ++power) {
        const PowerType type = static_cast<PowerType>(power);
        if (getBarsInUpgrades(type) == 0) setBarsInUpgrades(type, 1);
    }
    ProfileStore::flush();
}

// ---------------------------------------------------------------------------------------------
// Bests

int Utility::getLongestDistance() { return ProfileStore::getInt(ProfileKeys::kLongestDistance); }
void Utility::setLongestDistance(int meters) {
    storeIfNotSmaller(ProfileKeys::kLongestDistance, meters);
}
int Utility::getMostWallSmashed() { return ProfileStore::getInt(ProfileKeys::kMostWallSmashed); }
void Utility::setMostWallSmashed(int walls) {
    storeIfNotSmaller(ProfileKeys::kMostWallSmashed, walls);
}
int Utility::getMostTightSqueezes() {
    return ProfileStore::getInt(ProfileKeys::kMostTightSqueezes);
}
void Utility::setMostTightSqueezes(int squeezes) {
    storeIfNotSmaller(ProfileKeys::kMostTightSqueezes, squeezes);
}
int Utility::getLongestGame() { return ProfileStore::getInt(ProfileKeys::kLongestGame); }
void Utility::setLongestGame(int minutes, int seconds) {
    storeIfNotSmaller(ProfileKeys::kLongestGame, minutes * 60 + seconds);
}

// ---------------------------------------------------------------------------------------------
// Lifetime counters

int Utility::getTotalGamesPlayed() { return ProfileStore::getInt(ProfileKeys::kTotalGamesPlayed); }
void Utility::setTotalGamesPlayed(int games) {
    ProfileStore::setInt(ProfileKeys::kTotalGamesPlayed, games);
}
int Utility::getTotalWallSmashedLifeTime() {
    return ProfileStore::getInt(ProfileKeys::kTotalWallSmashedLifeTime);
}
void Utility::setTotalWallSmashedLifeTime(int walls) {
    ProfileStore::setInt(ProfileKeys::kTotalWallSmashedLifeTime, walls);
}
int Utility::getTotalTightSqueezesLifeTime() {
    return ProfileStore::getInt(ProfileKeys::kTotalTightSqueezesLifeTime);
}
void Utility::setTotalTightSqueezesLifeTime(int squeezes) {
    ProfileStore::setInt(ProfileKeys::kTotalTightSqueezesLifeTime, squeezes);
}
int Utility::getTotalRovArovs() { return ProfileStore::getInt(ProfileKeys::kTotalRovArovs); }
void Utility::setTotalRovArovs(int thrusts) {
    ProfileStore::setInt(ProfileKeys::kTotalRovArovs, thrusts);
}
int Utility::getTotalWideLaneSeconds() {
    return ProfileStore::getInt(ProfileKeys::kWideLaneSeconds);
}
void Utility::setTotalWideLaneSeconds(int seconds) {
    ProfileStore::setInt(ProfileKeys::kWideLaneSeconds, seconds);
}
int Utility::getMysteryBoxCount() { return ProfileStore::getInt(ProfileKeys::kMysteryBoxCount); }
void Utility::setMysteryBoxCount(int count) {
    ProfileStore::setInt(ProfileKeys::kMysteryBoxCount, count);
}

// ---------------------------------------------------------------------------------------------
// Objective statuses and counters

int Utility::getAchievementStatus(int n) {
    assert(n >= 1 && n <= kObjectiveCount);
    if (isHelpRun()) return 0;
    return ProfileStore::getInt(ProfileKeys::achievementStatus(n));
}

void Utility::setAchievementStatus(int n, int status) {
    assert(n >= 1 && n <= kObjectiveCount);
    if (isHelpRun()) return;
    if (ProfileStore::getInt(ProfileKeys::achievementStatus(1)) == 0) {
        for (int i = 1; i <= kObjectiveCount; ++i)
            ProfileStore::setInt(ProfileKeys::achievementStatus(i), 0);
        for (int i = 1; i <= 3; ++i) ProfileStore::setInt(ProfileKeys::achievementStatus(i), 1);
    }
    ProfileStore::setInt(ProfileKeys::achievementStatus(n), status);
    ProfileStore::flush();
}

void Utility::unlockAchievemnt(const std::string& identifier, const std::string& message) {
    if (isHelpRun()) return;
    if (identifier.empty() || ProfileStore::getBool(identifier)) return;
    ProfileStore::setBool(identifier, true);
    // Kept on disk at once: a flag lost to a crash would send the same unlock again.
    ProfileStore::flush();
    GameBridge::unlockAchievement(identifier, !isAndroid, message);
}

int Utility::getGamesForAchieve() { return ProfileStore::getInt(ProfileKeys::kGameNo); }
int Utility::getScoreForAchieve() { return ProfileStore::getInt(ProfileKeys::kScoreNo); }
void Utility::setGamesForAchieve(int score) {
    ProfileStore::setInt(ProfileKeys::kGameNo, getGamesForAchieve() + 1);
    setScoreForAchieve(score);
}
void Utility::setScoreForAchieve(int score) {
    ProfileStore::setInt(ProfileKeys::kScoreNo, getScoreForAchieve() + score);
}
