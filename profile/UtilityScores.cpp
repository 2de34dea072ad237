// Utility's local high-score table (20 places, best first, 0 = empty) and the reset-all of the
// profile.
#include <algorithm>  // std::max
#include <cassert>    // assert
#include <string>   // std::string
#include <utility>  // std::pair
#include <vector>   // std::vector

#include "profile/ProfileKeys.h"   // every key
#include "profile/ProfileStore.h"  // ProfileStore
#include "profile/Utility.h"

int Utility::getPlayerScore(int place) {
    assert(place >= 0 && place < kHighScorePlaces);
    return std::max(0, ProfileStore::getInt(ProfileKeys::highScore(place)));  // 0 = empty place
}

std::string Utility::getPlayerName(int place) {
    assert(place >= 0 && place < kHighScorePlaces);
    return ProfileStore::getString(ProfileKeys::highScoreName(place));
}

// Reads the whole table before writing anything, then puts it back packed from place 0 and best
// first, the order updateScores relies on. Scores 300, 0, 700, -5 become 700, 300, 0, 0, and names
// move with their scores. It does not flush.
void Utility::repairHighScoreTable() {
    std::vector<std::pair<int, std::string>> entries;
    for (int place = 0; place < kHighScorePlaces; ++place) {
        const int score = getPlayerScore(place);
        if (score > 0) entries.emplace_back(score, getPlayerName(place));
    }
    // Stable, so equal scores keep their order in the table.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int place = 0; place < kHighScorePlaces; ++place) {
        const bool occupied = place < static_cast<int>(entries.size());
        const int score = occupied ? entries[place].first : 0;
        const std::string name = occupied ? entries[place].second : std::string();
        // Only what reads wrong is rewritten: a sound table (or a fresh one) causes no write.
        if (ProfileStore::getInt(ProfileKeys::highScore(place)) != score)
            ProfileStore::setInt(ProfileKeys::highScore(place), score);
        // A name left on an empty place is cleared here, since name is then the empty string.
        if (ProfileStore::getString(ProfileKeys::highScoreName(place)) != name)
            ProfileStore::setString(ProfileKeys::highScoreName(place), name);
    }
}

// Finds the first place whose score is not higher, so a tie goes above the older entry. With 900,
// 500, 300 stored, a new 500 takes place 1, and the old 500 and 300 move to places 2 and 3.
void Utility::updateScores(int score, const std::string& name) {
    int place = 0;
    while (place < kHighScorePlaces && getPlayerScore(place) > score) ++place;
    // Every place holds a higher score. The flush still covers values set earlier.
    if (place == kHighScorePlaces) {
        ProfileStore::flush();
        return;
    }
    // Places are packed from 0, so the entries to move end at the first empty place (or at the
    // last place, whose entry drops out).
    int last = place;
    while (last < kHighScorePlaces - 1 && getPlayerScore(last) != 0) ++last;
    // Runs from the bottom up so that each entry is copied before its place is overwritten.
    for (int to = last; to > place; --to) {
        ProfileStore::setInt(ProfileKeys::highScore(to), getPlayerScore(to - 1));
        ProfileStore::setString(ProfileKeys::highScoreName(to), getPlayerName(to - 1));
    }
    ProfileStore::setInt(ProfileKeys::highScore(place), score);
    ProfileStore::setString(ProfileKeys::highScoreName(place), name);
    ProfileStore::flush();
}

void Utility::resetAllUserDefault() {
    using namespace ProfileKeys;
    // Settings, the first-run flag and the default player name are not in the list and survive the
    // reset.
    for (const char* key :
         {kTotalCoins, kTotalStars, kTotalMysteryBox, kTotalRocketSpecial, kTotalExtraLifeSpecial,
          kTotalBrokenWallSpecial, kTotalWideLaneSpecial, kLongestDistance, kMostWallSmashed,
          kMostTightSqueezes, kLongestGame, kTotalGamesPlayed, kTotalWallSmashedLifeTime,
          kTotalTightSqueezesLifeTime, kTotalRovArovs, kWideLaneSeconds,
          kBrokenWallSpecialsStarted})
        ProfileStore::setInt(key, 0);
    // Written straight to the store: setAchievementStatus would do nothing in a help run and would
    // otherwise set objectives 1 to 3 back to 1.
    for (int n = 1; n <= kObjectiveCount; ++n) ProfileStore::setInt(achievementStatus(n), 0);
    for (int place = 0; place < kHighScorePlaces; ++place) {
        ProfileStore::setInt(highScore(place), 0);
        ProfileStore::setString(highScoreName(place), "");
    }
    // Level 0 is the unset state that raiseUnsetUpgradeLevels lifts to 1.
    for (int power = 0; power < kPowerTypeCount; ++power)
        ProfileStore::setInt(barsInUpgrades(power), 0);
    ProfileStore::flush();
}
