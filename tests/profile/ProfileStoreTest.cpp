// The persisted profile through Utility: first-run defaults, the keep-the-larger bests, stars
// that never read negative, upgrade levels, the objective status gate and the counters.
#include "tests/profile/ProfileFixture.h"

// Drives the profile setters and getters and compares what they return with what is stored. Three
// routes are used: the getters see the live store, intOnDisk and hasKeyOnDisk open a second store
// on the same folder to prove a value was already flushed, and relaunch makes the live store load
// its file again. Some tests write raw keys to get past the setters and test the reading side
// alone. The scene type is shared state that decides whether objective statuses can be read or
// written.
TEST_F(ProfileTest, FirstRunWritesOnlyTheThreeFlagsAndLaterLaunchesKeepThem) {
    EXPECT_TRUE(Utility::applyFirstRunDefaults());
    EXPECT_TRUE(Utility::getFirstRun());
    EXPECT_TRUE(Utility::shouldPlaySounds());
    EXPECT_TRUE(Utility::shouldPlayBackgroundMusic());
    EXPECT_TRUE(hasKeyOnDisk("firstrun")) << "the first-run defaults are written to disk at once";
    EXPECT_FALSE(hasKeyOnDisk("totalCoins"));
    EXPECT_FALSE(hasKeyOnDisk("keyForBarsInUpgrades_0"));

    // Both flags now differ from their defaults, so the second applyFirstRunDefaults would be
    // caught if it wrote them again.
    Utility::setShouldPlaySounds(false);
    Utility::setShouldPlayBackgroundMusic(false);
    relaunch();
    EXPECT_FALSE(Utility::applyFirstRunDefaults());
    EXPECT_FALSE(Utility::shouldPlaySounds()) << "a relaunch must keep the sounds off";
    EXPECT_FALSE(Utility::shouldPlayBackgroundMusic());
}

TEST_F(ProfileTest, BestsKeepTheLarger) {
    struct Case {
        const char* name;
        void (*set)(int);
        int (*get)();
    };
    // Each row pairs a setter with its getter, so the three bests go through the same sequence:
    // 40, then 0 and 40 without effect, then 41.
    const Case cases[] = {
        {"longestDistance", Utility::setLongestDistance, Utility::getLongestDistance},
        {"mostWallSmashed", Utility::setMostWallSmashed, Utility::getMostWallSmashed},
        {"mostTightSqueezes", Utility::setMostTightSqueezes, Utility::getMostTightSqueezes},
    };
    for (const Case& c : cases) {
        c.set(40);
        c.set(0);  // a run with nothing leaves the best alone
        EXPECT_EQ(40, c.get()) << c.name;
        c.set(40);
        EXPECT_EQ(40, c.get()) << c.name;
        c.set(41);
        EXPECT_EQ(41, c.get()) << c.name;
    }
    // The arguments are minutes and seconds, compared as a total: 2 and 5 give 125, 1 and 59 give
    // 119. Seconds may exceed 59, so 0 and 130 count as 130.
    Utility::setLongestGame(2, 5);
    EXPECT_EQ(125, Utility::getLongestGame());
    Utility::setLongestGame(1, 59);
    EXPECT_EQ(125, Utility::getLongestGame()) << "119 s must not replace 125 s";
    Utility::setLongestGame(0, 130);
    EXPECT_EQ(130, Utility::getLongestGame());
}

TEST_F(ProfileTest, NegativeStarsReadAsZero) {
    Utility::setTotalStars(-3);
    EXPECT_EQ(0, Utility::getTotalStars());
    Utility::setTotalStars(4);
    EXPECT_EQ(4, Utility::getTotalStars());
}

TEST_F(ProfileTest, HandEditedValuesReadWithinWhatTheyCanMean) {
    const int kMax = 2147483647, kMin = -kMax - 1;
    // The lambdas capture nothing, so they convert to plain function pointers; they fix the
    // argument for getters that take one.
    const struct { const char* key; int stored; int (*read)(); int expected; } cases[] = {
        {"keyForBarsInUpgrades_0", kMax, [] { return Utility::getBarsInUpgrades(kPowerTypeSpeedBurst); }, 5},
        {"keyForBarsInUpgrades_4", -7, [] { return Utility::getBarsInUpgrades(kPowerTypeCoins); }, 0},
        {"kAchievement_5", kMax, [] { return Utility::getAchievementStatus(5); }, 2},
        {"kAchievement_6", -1, [] { return Utility::getAchievementStatus(6); }, 0},
        {"totalCoins", kMin, Utility::getTotalCoins, 0},
        {"totalMysteryBox", -2, Utility::getTotalMysteryBox, 0},
        {"longestDistance", -9, Utility::getLongestDistance, 0},
        {"totalGamesPlayed", kMin, Utility::getTotalGamesPlayed, 0},
        {"num_0", -50, [] { return Utility::getPlayerScore(0); }, 0},
        {"totalCoins", kMax, Utility::getTotalCoins, kMax},  // large counts are legal
    };
    for (const auto& c : cases) {
        // Writes the raw key, so the limits seen here are applied when reading, whatever the
        // setters do.
        store().setInt(c.key, c.stored);
        EXPECT_EQ(c.expected, c.read()) << c.key << " stored as " << c.stored;
    }
    // Sums that start at the top of the range stay there instead of wrapping negative.
    store().setInt("scoreNo", kMax);
    store().setInt("gameNo", kMax);
    // Adds 10 to the score sum and 1 to the game count, both already at the largest int.
    Utility::setGamesForAchieve(10);
    EXPECT_EQ(kMax, Utility::getScoreForAchieve());
    EXPECT_EQ(kMax, Utility::getGamesForAchieve());
    // The minutes times 60 alone exceed the int range, so the total has to be capped, not computed
    // in plain int.
    Utility::setLongestGame(kMax, 59);
    EXPECT_EQ(kMax, Utility::getLongestGame());
}

TEST_F(ProfileTest, MainMenuRuleRaisesOnlyUnsetUpgradeLevelsAndFlushes) {
    Utility::setBarsInUpgrades(kPowerTypeTinyMode, 4);
    Utility::raiseUnsetUpgradeLevels();
    for (int power = 0; power < kPowerTypeCount; ++power) {
        const int expected = power == kPowerTypeTinyMode ? 4 : 1;
        // Nothing here flushes before the file is read, so the levels are on disk only if
        // raiseUnsetUpgradeLevels wrote them out.
        EXPECT_EQ(expected, intOnDisk("keyForBarsInUpgrades_" + std::to_string(power)))
            << "power " << power;
    }
}

TEST_F(ProfileTest, ObjectiveStatusesStartWithOneToThreeAndAreFrozenInAHelpRun) {
    EXPECT_EQ(0, Utility::getAchievementStatus(1));
    // The first status write also fills in the starting set: 1 to 3 become 1 and the rest 0, next
    // to the 1 requested for objective 5.
    Utility::setAchievementStatus(5, 1);
    for (int n = 1; n <= 41; ++n) {
        const int expected = (n <= 3 || n == 5) ? 1 : 0;
        // A key missing from the file would read as -999, so an expected 0 proves that the entry
        // was really written.
        ASSERT_EQ(expected, intOnDisk("kAchievement_" + std::to_string(n))) << "objective " << n;
    }
    Utility::setSceneType(kSceneTypeHelp);
    EXPECT_EQ(0, Utility::getAchievementStatus(1)) << "help runs read every objective as 0";
    Utility::setAchievementStatus(1, 2);
    // Normal mode has to return before the check, since in a help run the status would read 0
    // whether or not the write was dropped.
    Utility::setSceneType(kSceneTypeNormal);
    EXPECT_EQ(1, Utility::getAchievementStatus(1)) << "a help-run write must be dropped";
}

// setGamesForAchieve adds its argument to the score and one to the games, while setScoreForAchieve
// adds to the score alone: 1200 + 300 + 5 = 1505 over 2 games.
TEST_F(ProfileTest, ObjectiveCountersAdd) {
    Utility::setGamesForAchieve(1200);
    Utility::setGamesForAchieve(300);
    Utility::setScoreForAchieve(5);
    EXPECT_EQ(2, Utility::getGamesForAchieve());
    EXPECT_EQ(1505, Utility::getScoreForAchieve());
}

