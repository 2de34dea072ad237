// The 20-place high-score table and reset-all: what moves, what drops out, what is flushed, and
// exactly which values a reset leaves alone.
#include <utility>  // std::pair
#include <vector>   // std::vector

#include "tests/profile/ProfileFixture.h"

namespace {

using Table = std::vector<std::pair<int, std::string>>;

// Writes score tables straight into the settings store, runs the Utility call under test and reads
// the result back through Utility's getters. Places are the keys num_0 to num_19 with matching
// Name_num_ keys, place 0 being the best score. The insertion cases share one profile, so each one
// clears every place before storing its own table. The name and reset tests go through relaunch,
// so what they compare afterwards has been written to disk and loaded again.
void storeTable(const Table& table) {
    for (size_t place = 0; place < table.size(); ++place) {
        tw::SettingsStore::getInstance().setInt("num_" + std::to_string(place), table[place].first);
        tw::SettingsStore::getInstance().setString("Name_num_" + std::to_string(place),
                                                   table[place].second);
    }
}

// A score of 0 marks an empty place and is skipped, so the expected tables list only the filled
// places.
Table readTable() {
    Table table;
    for (int place = 0; place < Utility::kHighScorePlaces; ++place)
        if (Utility::getPlayerScore(place) != 0)
            table.push_back({Utility::getPlayerScore(place), Utility::getPlayerName(place)});
    return table;
}

// Scores fall by 100 from 2000 for p0 to 100 for p19, so 5000 beats them all and 50 beats none.
Table fullTable() {
    Table table;
    for (int place = 0; place < 20; ++place)
        table.push_back({2000 - place * 100, "p" + std::to_string(place)});
    return table;
}

// Turns a table into one line such as "100:a 50:b ", so a failed comparison prints both tables in
// full.
std::string describe(const Table& table) {
    std::string text;
    for (const auto& [score, name] : table) text += std::to_string(score) + ":" + name + " ";
    return text;
}

}  // namespace

TEST_F(ProfileTest, HighScoreInsertion) {
    // Inserting at the front makes 21 entries; removing the last one drops p19 with its 100 and
    // leaves the expected 20.
    Table fullWithTop = fullTable();
    fullWithTop.insert(fullWithTop.begin(), {5000, "new"});
    fullWithTop.pop_back();
    struct Case {
        const char* what;
        Table before;
        int score;
        Table after;
    };
    const std::vector<Case> cases = {
        {"into an empty table", {}, 70, {{70, "new"}}},
        {"between two", {{100, "a"}, {50, "b"}}, 70, {{100, "a"}, {70, "new"}, {50, "b"}}},
        {"equal goes above",
         {{300, "a"}, {200, "b"}, {100, "c"}},
         100,
         {{300, "a"}, {200, "b"}, {100, "new"}, {100, "c"}}},
        {"full table, new best drops place 19", fullTable(), 5000, fullWithTop},
        {"below all twenty changes nothing", fullTable(), 50, fullTable()},
    };
    for (const Case& c : cases) {
        for (int place = 0; place < 20; ++place) {
            store().setInt("num_" + std::to_string(place), 0);
            store().setString("Name_num_" + std::to_string(place), "");
        }
        storeTable(c.before);
        // Flushing here leaves the store clean, so if it is dirty after updateScores, that call
        // caused it.
        store().flush();
        Utility::updateScores(c.score, "new");
        EXPECT_EQ(describe(c.after), describe(readTable())) << c.what;
        EXPECT_FALSE(store().isDirty()) << c.what << ": the table must be flushed";
    }
}

TEST_F(ProfileTest, HighScoreNamesRoundTripAsText) {
    // The explicit length 6 keeps the letters after the NUL; without it the constructor would stop
    // at "Al".
    const std::string withNul("Al\0ice", 6);  // a NUL used to cut the name at "Al"
    Utility::updateScores(20, withNul);
    Utility::setDefaultPlayerName(withNul);
    // Mixes markup characters, quotes and a non-ASCII letter. The score 10 is below the 20 already
    // stored, so this name lands in place 1.
    Utility::updateScores(10, "<Zoë & \"Al\">");
    relaunch();
    EXPECT_EQ(withNul, Utility::getPlayerName(0));
    EXPECT_EQ(withNul, Utility::getDefaultPlayerName());
    EXPECT_EQ("<Zoë & \"Al\">", Utility::getPlayerName(1));
    EXPECT_EQ(0, Utility::getPlayerScore(2));
    EXPECT_EQ("", Utility::getPlayerName(2));
}

TEST_F(ProfileTest, ResetAllClearsProgressAndKeepsSettingsAndFlags) {
    // Numbered families are sampled at both ends, for example num_0 and num_19, to catch a reset
    // loop that starts late or stops early.
    const std::vector<std::string> cleared = {
        "totalCoins", "totalStars", "totalMysteryBox", "totalRocketSpecial",
        "totalExtraLifeSpecial", "totalBrokenWallSpecial", "totalWideLaneSpecial",
        "longestDistance", "mostWallSmashed", "mostTightSqueezes", "longestGame",
        "totalGamesPlayed", "totalWallSmashedLifeTime", "totalTightSqueezesLifeTime",
        "totalRovArovs", "wideLaneSeconds", "brokenWallSpecialsStarted", "kAchievement_1", "kAchievement_41", "num_0", "num_19",
        "keyForBarsInUpgrades_0", "keyForBarsInUpgrades_4"};
    const std::vector<std::string> keptInts = {"currentScore", "selectedExtrasPower",
                                               "mysterBoxCount", "gameNo", "scoreNo"};
    Utility::applyFirstRunDefaults();
    // Sounds are switched off, away from the first-run default, so a reset that restored the
    // defaults would show up as true below.
    Utility::setShouldPlaySounds(false);
    for (const std::string& key : cleared) store().setInt(key, 7);
    for (const std::string& key : keptInts) store().setInt(key, 9);
    store().setString("Name_num_3", "Ann");
    Utility::setDefaultPlayerName("Bob");
    store().setBool("com.quavorn.goldrush", true);

    Utility::resetAllUserDefault();
    // Must be checked before relaunch, which flushes a dirty store itself and would hide a missing
    // flush.
    EXPECT_FALSE(store().isDirty()) << "reset-all must flush";
    relaunch();
    // The fallback -1 differs from 0, so this passes only if the reset stored a zero; a removed
    // key would read -1. The "absent" fallback for the name below works the same way.
    for (const std::string& key : cleared) EXPECT_EQ(0, store().getInt(key, -1)) << key;
    for (const std::string& key : keptInts) EXPECT_EQ(9, store().getInt(key)) << key;
    EXPECT_EQ("", store().getString("Name_num_3", "absent"));
    EXPECT_EQ("Bob", Utility::getDefaultPlayerName());
    EXPECT_TRUE(store().getBool("com.quavorn.goldrush")) << "achievement-sent flags survive";
    EXPECT_TRUE(Utility::getFirstRun());
    EXPECT_FALSE(Utility::shouldPlaySounds());
    EXPECT_TRUE(Utility::shouldPlayBackgroundMusic());
}
