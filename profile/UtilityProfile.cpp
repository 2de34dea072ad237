// Utility's persisted values: settings and first run, wallets, extras, upgrade levels, bests,
// lifetime counters and the objective statuses and counters.
#include <algorithm>  // std::clamp, std::max
#include <cassert>    // assert
#include <limits>     // std::numeric_limits
#include <string>     // std::string
#include <vector>     // std::vector

#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd, saturatingMultiply
#include "profile/ProfileKeys.h"   // every key
#include "profile/ProfileStore.h"  // ProfileStore
#include "profile/Utility.h"
#include "game/GameBridge.h"      // GameBridge::unlockAchievement

namespace {

// Values read from the profile are held to what they can mean, so a hand-edited INT_MAX or a
// negative count never reaches the run's arithmetic.
constexpr int kHighestUpgradeLevel = 5;
constexpr int kHighestObjectiveStatus = 2;

/// A count or total: never below 0. The key's text is copied into a kept buffer (the keys are
/// longer than a string holds in place): an objective's check in a steady frame allocates nothing.
int countFor(const char* key) {
    // Assigning into the same string reuses its capacity once it has grown to the longest key. All
    // callers share this one buffer, so countFor must not run on two threads at once.
    static std::string text;
    text.assign(key);
    return std::max(0, ProfileStore::getInt(text));
}

/// Every key read through countFor.
constexpr const char* kCountKeys[] = {
    ProfileKeys::kTotalCoins, ProfileKeys::kTotalStars, ProfileKeys::kCurrentScore, ProfileKeys::kTotalMysteryBox,
    ProfileKeys::kTotalRocketSpecial, ProfileKeys::kTotalExtraLifeSpecial, ProfileKeys::kTotalBrokenWallSpecial,
    ProfileKeys::kTotalWideLaneSpecial, ProfileKeys::kLongestDistance, ProfileKeys::kMostWallSmashed,
    ProfileKeys::kMostTightSqueezes, ProfileKeys::kLongestGame, ProfileKeys::kTotalGamesPlayed,
    ProfileKeys::kTotalWallSmashedLifeTime, ProfileKeys::kTotalTightSqueezesLifeTime, ProfileKeys::kTotalRovArovs,
    ProfileKeys::kWideLaneSeconds, ProfileKeys::kMysteryBoxCount, ProfileKeys::kBrokenWallSpecialsStarted,
    ProfileKeys::kGameNo, ProfileKeys::kScoreNo};

/// Keep-the-larger rule of the bests: a value that is not smaller than the stored best replaces it.
void storeIfNotSmaller(const char* key, int value) {
    // The comparison uses the clamped best: a stored -5 reads as 0, so 0 or more replaces it,
    // while a negative value is never stored. An equal value is written again.
    if (value >= countFor(key)) ProfileStore::setInt(key, value);
}

// While this is true the objective getter below returns 0 and the objective setters do nothing, so
// a help run leaves the objectives unchanged.
bool isHelpRun() { return Utility::getSceneType() == kSceneTypeHelp; }

}  // namespace

// Lists key ranges with the same bounds the getters below clamp to, so the two must stay in step.
// High scores and the selected extra are not in the list.
std::vector<tw::SettingsStore::IntRange> ProfileStore::intRanges() {
    std::vector<tw::SettingsStore::IntRange> ranges;
    // A key newly read through countFor belongs in kCountKeys too, or it gets no range here.
    for (const char* key : kCountKeys) ranges.push_back({key, 0, std::numeric_limits<int>::max()});
    for (int power = 0; power < kPowerTypeCount; ++power)
        ranges.push_back({ProfileKeys::barsInUpgrades(power), 0, kHighestUpgradeLevel});
    for (int n = 1; n <= Utility::kObjectiveCount; ++n)
        ranges.push_back({ProfileKeys::achievementStatus(n), 0, kHighestObjectiveStatus});
    return ranges;
}

// ---------------------------------------------------------------------------------------------
// Settings and first run

bool Utility::shouldPlaySounds() { return ProfileStore::getBool(ProfileKeys::kSounds); }
void Utility::setShouldPlaySounds(bool on) { ProfileStore::setBool(ProfileKeys::kSounds, on); }
bool Utility::shouldPlayBackgroundMusic() { return ProfileStore::getBool(ProfileKeys::kMusic); }
void Utility::setShouldPlayBackgroundMusic(bool on) {
    ProfileStore::setBool(ProfileKeys::kMusic, on);
}
bool Utility::getFirstRun() { return ProfileStore::getBool(ProfileKeys::kFirstRun); }

// The flag is true once the defaults have been written, so getFirstRun() returning true means the
// first run is over. Returns true only for the call that wrote them; later calls leave the
// player's own sound and music choices alone.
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
void Utility::setDefaultPlayerName(const std::string& name) {
    ProfileStore::setString(ProfileKeys::kDefaultPlayerName, name);
}

// The plain setters here do not flush; their values are pushed out by this call or by one of the
// functions that flush themselves.
void Utility::flushProfile() { ProfileStore::flushIfDirty(); }

// ---------------------------------------------------------------------------------------------
// Wallets, last run, extras

int Utility::getTotalCoins() { return countFor(ProfileKeys::kTotalCoins); }
// Stored as given; a negative amount is raised to 0 only when it is read back, so a caller that
// spends coins has to check the balance first.
void Utility::setTotalCoins(int coins) { ProfileStore::setInt(ProfileKeys::kTotalCoins, coins); }
int Utility::getTotalStars() { return countFor(ProfileKeys::kTotalStars); }
void Utility::setTotalStars(int stars) { ProfileStore::setInt(ProfileKeys::kTotalStars, stars); }
int Utility::getTotalScore() { return countFor(ProfileKeys::kCurrentScore); }
void Utility::setTotalScore(int score) { ProfileStore::setInt(ProfileKeys::kCurrentScore, score); }

int Utility::getTotalMysteryBox() { return countFor(ProfileKeys::kTotalMysteryBox); }
void Utility::setTotalMysteryBox(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalMysteryBox, count);
}
int Utility::getTotalRocketSpecial() {
    return countFor(ProfileKeys::kTotalRocketSpecial);
}
void Utility::setTotalRocketSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalRocketSpecial, count);
}
int Utility::getTotalExtraLifeSpecial() {
    return countFor(ProfileKeys::kTotalExtraLifeSpecial);
}
void Utility::setTotalExtraLifeSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalExtraLifeSpecial, count);
}
int Utility::getTotalBrokenWallSpecial() {
    return countFor(ProfileKeys::kTotalBrokenWallSpecial);
}
void Utility::setTotalBrokenWallSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalBrokenWallSpecial, count);
}
int Utility::getTotalWideLaneSpecial() {
    return countFor(ProfileKeys::kTotalWideLaneSpecial);
}
void Utility::setTotalWideLaneSpecial(int count) {
    ProfileStore::setInt(ProfileKeys::kTotalWideLaneSpecial, count);
}

namespace {
// Maps an extra to the key of its owned count. Null stands for a type without a count, and both
// callers test for it.
const char* extrasCountKey(int type) {
    switch (type) {
        case kExtrasTypeMysteryBox: return ProfileKeys::kTotalMysteryBox;
        case kExtrasTypeRocketSpecial: return ProfileKeys::kTotalRocketSpecial;
        case kExtrasTypeExtraLife: return ProfileKeys::kTotalExtraLifeSpecial;
        case kExtrasTypeBrokenWallSpecial: return ProfileKeys::kTotalBrokenWallSpecial;
        case kExtrasTypeWideLaneSpecial: return ProfileKeys::kTotalWideLaneSpecial;
        default: return nullptr;
    }
}
}  // namespace

// Reads the same keys as the named getters above, so getExtrasCount(kExtrasTypeRocketSpecial)
// equals getTotalRocketSpecial(). A type without a count gives 0.
int Utility::getExtrasCount(int type) {
    const char* key = extrasCountKey(type);
    return key ? countFor(key) : 0;
}
void Utility::setExtrasCount(int type, int count) {
    if (const char* key = extrasCountKey(type)) ProfileStore::setInt(key, count);
}

// Returned exactly as stored, without the clamping the counts get, so it can be a number outside
// ExtrasType.
int Utility::getSelectedExtrasPower() {
    return ProfileStore::getInt(ProfileKeys::kSelectedExtrasPower);
}
void Utility::setSelectedExtrasPower(ExtrasType type) {
    ProfileStore::setInt(ProfileKeys::kSelectedExtrasPower, type);
}

// ---------------------------------------------------------------------------------------------
// Upgrades

int Utility::getBarsInUpgrades(PowerType type) {
    // The clamp keeps the level inside the six-entry price table of getNoOfScoresAsPerBar: a
    // stored 9 reads as 5, a stored -1 as 0.
    return std::clamp(ProfileStore::getInt(ProfileKeys::barsInUpgrades(type)), 0, kHighestUpgradeLevel);
}
void Utility::setBarsInUpgrades(PowerType type, int level) {
    ProfileStore::setInt(ProfileKeys::barsInUpgrades(type), level);
}
// Coins stop one level earlier. The clamp in getBarsInUpgrades allows 5 for every type, so the
// lower coin limit has to be applied by whoever raises the level.
int Utility::getTopUpgradeLevel(PowerType type) { return type == kPowerTypeCoins ? 4 : 5; }

// Level 0 counts as unset and becomes 1; because the read is clamped, a negative stored level is
// lifted too, while levels 1 to 5 stay. Running it again changes no level, though it flushes each
// time.
void Utility::raiseUnsetUpgradeLevels() {
    for (int power = 0; power < kPowerTypeCount; ++power) {
        const PowerType type = static_cast<PowerType>(power);
        if (getBarsInUpgrades(type) == 0) setBarsInUpgrades(type, 1);
    }
    ProfileStore::flush();
}

// ---------------------------------------------------------------------------------------------
// Bests

int Utility::getLongestDistance() { return countFor(ProfileKeys::kLongestDistance); }
// Despite its name this only ever raises the best: with 800 stored, 750 is dropped and 900 is
// kept. The other setters in this group follow the same rule.
void Utility::setLongestDistance(int meters) {
    storeIfNotSmaller(ProfileKeys::kLongestDistance, meters);
}
int Utility::getMostWallSmashed() { return countFor(ProfileKeys::kMostWallSmashed); }
void Utility::setMostWallSmashed(int walls) {
    storeIfNotSmaller(ProfileKeys::kMostWallSmashed, walls);
}
int Utility::getMostTightSqueezes() {
    return countFor(ProfileKeys::kMostTightSqueezes);
}
void Utility::setMostTightSqueezes(int squeezes) {
    storeIfNotSmaller(ProfileKeys::kMostTightSqueezes, squeezes);
}
int Utility::getLongestGame() { return countFor(ProfileKeys::kLongestGame); }
// The best time is kept in seconds: 12 minutes 34 seconds gives 12 * 60 + 34 = 754. Saturating
// arithmetic holds a huge minute count at the int limit, where a wrapped negative result would
// lose the comparison.
void Utility::setLongestGame(int minutes, int seconds) {
    storeIfNotSmaller(ProfileKeys::kLongestGame, tw::saturatingAdd(tw::saturatingMultiply(minutes, 60), seconds));
}

// ---------------------------------------------------------------------------------------------
// Lifetime counters

int Utility::getTotalGamesPlayed() { return countFor(ProfileKeys::kTotalGamesPlayed); }
void Utility::setTotalGamesPlayed(int games) {
    ProfileStore::setInt(ProfileKeys::kTotalGamesPlayed, games);
}
int Utility::getTotalWallSmashedLifeTime() {
    return countFor(ProfileKeys::kTotalWallSmashedLifeTime);
}
void Utility::setTotalWallSmashedLifeTime(int walls) {
    ProfileStore::setInt(ProfileKeys::kTotalWallSmashedLifeTime, walls);
}
int Utility::getTotalTightSqueezesLifeTime() {
    return countFor(ProfileKeys::kTotalTightSqueezesLifeTime);
}
void Utility::setTotalTightSqueezesLifeTime(int squeezes) {
    ProfileStore::setInt(ProfileKeys::kTotalTightSqueezesLifeTime, squeezes);
}
int Utility::getTotalRovArovs() { return countFor(ProfileKeys::kTotalRovArovs); }
void Utility::setTotalRovArovs(int thrusts) {
    ProfileStore::setInt(ProfileKeys::kTotalRovArovs, thrusts);
}
int Utility::getTotalWideLaneSeconds() {
    return countFor(ProfileKeys::kWideLaneSeconds);
}
void Utility::setTotalWideLaneSeconds(int seconds) {
    ProfileStore::setInt(ProfileKeys::kWideLaneSeconds, seconds);
}
int Utility::getMysteryBoxCount() { return countFor(ProfileKeys::kMysteryBoxCount); }
void Utility::setMysteryBoxCount(int count) {
    ProfileStore::setInt(ProfileKeys::kMysteryBoxCount, count);
}
int Utility::getBrokenWallSpecialsStarted() {
    return countFor(ProfileKeys::kBrokenWallSpecialsStarted);
}
void Utility::setBrokenWallSpecialsStarted(int count) {
    ProfileStore::setInt(ProfileKeys::kBrokenWallSpecialsStarted, count);
}

// ---------------------------------------------------------------------------------------------
// Objective statuses and counters

int Utility::getAchievementStatus(int n) {
    // Objectives are numbered from 1. The assert is gone in builds with NDEBUG, so the caller has
    // to keep n in range.
    assert(n >= 1 && n <= kObjectiveCount);
    if (isHelpRun()) return 0;
    return std::clamp(ProfileStore::getInt(ProfileKeys::achievementStatus(n)), 0, kHighestObjectiveStatus);
}

void Utility::setAchievementStatus(int n, int status) {
    assert(n >= 1 && n <= kObjectiveCount);
    if (isHelpRun()) return;
    // Objective 1 at 0 marks a set that was never started: every status is cleared and objectives
    // 1 to 3 are set to 1 before the requested one is stored. On a fresh profile
    // setAchievementStatus(5, 2) leaves 1, 2 and 3 at 1, 5 at 2 and the rest at 0.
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
    // The identifier itself is the profile key of the sent flag, so an unlock is not repeated
    // while its flag stays set. It must not equal one of the other profile keys.
    if (identifier.empty() || ProfileStore::getBool(identifier)) return;
    ProfileStore::setBool(identifier, true);
    // Kept on disk at once: a flag lost to a crash would send the same unlock again.
    ProfileStore::flush();
    GameBridge::unlockAchievement(identifier, !isAndroid, message);
}

int Utility::getGamesForAchieve() { return countFor(ProfileKeys::kGameNo); }
int Utility::getScoreForAchieve() { return countFor(ProfileKeys::kScoreNo); }
// Takes a score, not a game count: it adds 1 to the games and passes the score on to be added.
// With 4 games and 1000 points stored, a call with 250 leaves 5 and 1250.
void Utility::setGamesForAchieve(int score) {
    ProfileStore::setInt(ProfileKeys::kGameNo, tw::saturatingAdd(getGamesForAchieve(), 1));
    setScoreForAchieve(score);
}
// Adds to the stored sum in spite of its name, and the sum stops at the int limit.
void Utility::setScoreForAchieve(int score) {
    ProfileStore::setInt(ProfileKeys::kScoreNo, tw::saturatingAdd(getScoreForAchieve(), score));
}
