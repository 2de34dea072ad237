// Prices, the counts of what the player can afford (the menu badges) at their boundaries, the
// base speed and the configuration dictionaries that are loaded once per process.
#include <filesystem>  // std::filesystem

#include "engine/core/Log.h"      // tw::Log::recentLines
#include "engine/io/FileUtils.h"  // tw::FileUtils
#include "engine/io/Plist.h"      // tw::Plist::writeDictionary
#include "engine/io/Value.h"      // tw::ValueMap
#include "tests/profile/ProfileFixture.h"

// Checks prices against literal tables, then checks that the affordable counts, which depend on
// stored coins and upgrade levels, change at exactly those prices. The two count tests use
// ProfileTest because their inputs go through the profile setters, while the others need no
// profile folder. The dictionary test builds its own resource tree and points the process-wide
// file lookup at it. It depends on being the first in the process to ask for these dictionaries,
// because a loaded one is kept.
TEST(PriceTables, UpgradeAndExtrasPrices) {
    // Levels -1 and 6 lie just outside 0 to 5 and must cost 0, not read past the table.
    const int bars[][2] = {{-1, 0},    {0, 1000},   {1, 3000}, {2, 6000},
                           {3, 9000},  {4, 12000},  {5, 15000}, {6, 0}};
    for (const auto& [level, price] : bars)
        EXPECT_EQ(price, Utility::getNoOfScoresAsPerBar(level)) << "level " << level;
    const int extras[][2] = {{-1, 0}, {0, 2500}, {1, 3500}, {2, 3000}, {3, 2000},
                             {4, 1000}, {5, 0},   {8, 0},    {9, 0}};
    for (const auto& [row, price] : extras)
        EXPECT_EQ(price, Utility::getNoOfScoresAsPerExtras(row)) << "row " << row;
}

TEST_F(ProfileTest, AffordableExtrasNeedStrictlyMoreCoinsThanThePrice) {
    // Prices 1000, 2000, 2500, 3000, 3500: each boundary itself does not count, one coin more does.
    const int cases[][2] = {{0, 0},    {1000, 0}, {1001, 1}, {2001, 2}, {2500, 2},
                            {2501, 3}, {3000, 3}, {3001, 4}, {3500, 4}, {3501, 5}};
    // With 2500 coins only the prices 1000 and 2000 are strictly lower, so the count is 2; 2501
    // makes it 3.
    for (const auto& [coins, count] : cases) {
        Utility::setTotalCoins(coins);
        EXPECT_EQ(count, Utility::storePushPopExtras()) << coins << " coins";
    }
}

TEST_F(ProfileTest, AffordablePowerUpsFollowEachLevel) {
    // At level 1 every power-up costs 3000, so 3000 coins afford none and 3001 afford all five.
    for (int power = 0; power < kPowerTypeCount; ++power)
        Utility::setBarsInUpgrades(static_cast<PowerType>(power), 1);
    Utility::setTotalCoins(3000);
    EXPECT_EQ(0, Utility::storePushPopPowerUps());
    Utility::setTotalCoins(3001);
    EXPECT_EQ(5, Utility::storePushPopPowerUps());
    Utility::setBarsInUpgrades(kPowerTypeSpeedBurst, 5);  // top level counts at 15000
    Utility::setBarsInUpgrades(kPowerTypeTinyMode, 0);    // 1000
    // With 3001 coins the level 5 power-up at 15000 drops out, while the level 0 one at 1000 and
    // the three still at 3000 count, giving 4.
    EXPECT_EQ(4, Utility::storePushPopPowerUps());
    Utility::setTotalCoins(15001);
    EXPECT_EQ(5, Utility::storePushPopPowerUps());
}

TEST(BaseSpeed, FollowsTheDeviceClass) {
    Utility::setIPad(true);
    EXPECT_EQ(6.0f, Utility::getInitGameSpeed());
    Utility::setIPad(false);
    EXPECT_EQ(4.0f, Utility::getInitGameSpeed());
}

TEST(ConfigDictionaries, LoadedOnceThroughTheSearchPathsAndMissingFilesReadEmpty) {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tw-config-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/CommonPlist");
    tw::ValueMap objectives;
    objectives["kAchievement_1_0"] = "Gold Rush";
    ASSERT_TRUE(tw::Plist::writeDictionary(objectives, root + "/CommonPlist/objectives.plist"));
    tw::FileUtils::getInstance().setResourceRoot(root);
    tw::FileUtils::getInstance().setSearchPaths({"Images/Normal", "CommonPlist"});

    const tw::ValueMap& first = Utility::objectiveDict();
    EXPECT_EQ("Gold Rush", tw::stringForKey(first, "kAchievement_1_0"));
    // With the file gone, a second read from disk could not return the entry again, so the checks
    // below tell a kept dictionary from a reloaded one.
    std::filesystem::remove(root + "/CommonPlist/objectives.plist");
    const tw::ValueMap& second = Utility::objectiveDict();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ("Gold Rush", tw::stringForKey(second, "kAchievement_1_0"))
        << "the second call must not read the file again";
    EXPECT_EQ("", tw::stringForKey(second, "kAchievement_2_0"));

    // Emptied first so that a mention of extras.plist can only come from the call on the next
    // line.
    tw::Log::clearRecent();
    EXPECT_TRUE(Utility::extrasDict().empty());
    EXPECT_NE(std::string::npos, tw::Log::recentLines().find("extras.plist"))
        << tw::Log::recentLines();
    std::filesystem::remove_all(root);
}
