// The shop's prices and purchases on a real profile folder: what each level and pack costs,
// that a purchase takes exactly its price and gives exactly one level or one pack of three, that
// a refused purchase writes nothing, and that coins and what they bought reach the disk in one
// write (a flush that dies half way leaves the old profile whole).
#include "menus/ShopPurchase.h"
#include "tests/menus/MenuFixture.h"

namespace {

using ShopPurchase::Outcome;

class ShopPurchaseTest : public MenuTest {};

TEST_F(ShopPurchaseTest, PricesByPowerAndLevel) {
    struct Case { PowerType power; int level; int price; };
    const Case cases[] = {
        {kPowerTypeSpeedBurst, 0, 1000},  {kPowerTypeSpeedBurst, 1, 3000}, {kPowerTypeSpeedBurst, 4, 12000},
        {kPowerTypeSpeedBurst, 5, 0},     {kPowerTypeTinyMode, 6, 0},      {kPowerTypeCoins, 1, 5000},
        {kPowerTypeCoins, 2, 10000},      {kPowerTypeCoins, 3, 15000},     {kPowerTypeCoins, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.price, ShopPurchase::upgradePrice(c.power, c.level)) << "power " << c.power << " level " << c.level;
    EXPECT_EQ(4, ShopPurchase::topLevel(kPowerTypeCoins));
    EXPECT_EQ(5, ShopPurchase::topLevel(kPowerTypeBubbleShield));
    const int packs[] = {2500, 3500, 3000, 2000, 1000, 0, 0};
    for (int row = 0; row < 7; ++row) EXPECT_EQ(packs[row], ShopPurchase::extrasPackPrice(row)) << "row " << row;
}

TEST_F(ShopPurchaseTest, AnUpgradeTakesExactlyItsPriceAndRaisesOneLevelOnDisk) {
    struct Case { const char* what; PowerType power; int level; int coins; Outcome outcome; int coinsAfter; int levelAfter; };
    const Case cases[] = {
        {"level 0 with 2500", kPowerTypeSpeedBurst, 0, 2500, Outcome::Bought, 1500, 1},
        {"level 1 with 2500 (costs 3000)", kPowerTypeSpeedBurst, 1, 2500, Outcome::TooFewCoins, 2500, 1},
        {"exactly the price", kPowerTypeCoins, 1, 5000, Outcome::Bought, 0, 2},
        {"coins row at 3 with 14999", kPowerTypeCoins, 3, 14999, Outcome::TooFewCoins, 14999, 3},
        {"coins row at its top", kPowerTypeCoins, 4, 100000, Outcome::NothingToBuy, 100000, 4},
        {"top level", kPowerTypeTinyMode, 5, 100000, Outcome::NothingToBuy, 100000, 5},
    };
    for (const Case& c : cases) {
        Utility::setTotalCoins(c.coins);
        Utility::setBarsInUpgrades(c.power, c.level);
        Utility::flushProfile();
        EXPECT_EQ(c.outcome, ShopPurchase::buyUpgrade(c.power)) << c.what;
        EXPECT_FALSE(tw::SettingsStore::getInstance().isDirty()) << c.what << ": nothing left unwritten";
        EXPECT_EQ(c.coinsAfter, intOnDisk("totalCoins")) << c.what;
        EXPECT_EQ(c.levelAfter, intOnDisk("keyForBarsInUpgrades_" + std::to_string(c.power))) << c.what;
    }
}

TEST_F(ShopPurchaseTest, AFlushThatDiesHalfWayLeavesCoinsAndLevelAsTheyWere) {
    Utility::setTotalCoins(9000);
    Utility::setBarsInUpgrades(kPowerTypeBubbleShield, 2);
    Utility::flushProfile();
    tw::SettingsStore::getInstance().setStopAfterTempFileForTesting(true);
    ShopPurchase::buyUpgrade(kPowerTypeBubbleShield);
    tw::SettingsStore::getInstance().setStopAfterTempFileForTesting(false);
    EXPECT_EQ(9000, intOnDisk("totalCoins"));
    EXPECT_EQ(2, intOnDisk("keyForBarsInUpgrades_2"));
    Utility::flushProfile();  // the next write carries both
    EXPECT_EQ(3000, intOnDisk("totalCoins"));
    EXPECT_EQ(3, intOnDisk("keyForBarsInUpgrades_2"));
}

TEST_F(ShopPurchaseTest, APackAddsThreeAndSelectsTheExtra) {
    struct Case { int row; const char* countKey; int coins; Outcome outcome; int coinsAfter; int countAfter; int selected; };
    const Case cases[] = {
        {0, "totalMysteryBox", 2500, Outcome::Bought, 0, 5, 500},
        {1, "totalRocketSpecial", 3499, Outcome::TooFewCoins, 3499, 2, 0},
        {4, "totalWideLaneSpecial", 5000, Outcome::Bought, 4000, 5, 504},
        {5, "totalWideLaneSpecial", 5000, Outcome::NothingToBuy, 5000, 2, 0},  // a character row
    };
    for (const Case& c : cases) {
        tw::SettingsStore::getInstance().setInt(c.countKey, 2);
        Utility::setSelectedExtrasPower(kExtrasTypeNone);
        Utility::setTotalCoins(c.coins);
        Utility::flushProfile();
        EXPECT_EQ(c.outcome, ShopPurchase::buyExtrasPack(c.row)) << "row " << c.row;
        EXPECT_EQ(c.coinsAfter, intOnDisk("totalCoins")) << "row " << c.row;
        EXPECT_EQ(c.countAfter, intOnDisk(c.countKey)) << "row " << c.row;
        EXPECT_EQ(c.selected, intOnDisk("selectedExtrasPower")) << "row " << c.row;
    }
    // A full count stops at the largest number instead of wrapping to a negative one.
    tw::SettingsStore::getInstance().setInt("totalExtraLifeSpecial", 2147483646);
    Utility::setTotalCoins(3000);
    EXPECT_EQ(Outcome::Bought, ShopPurchase::buyExtrasPack(2));
    EXPECT_EQ(2147483647, Utility::getTotalExtraLifeSpecial());
}

}  // namespace
