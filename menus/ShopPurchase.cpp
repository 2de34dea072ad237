// ShopPurchase: prices and the two purchases, each one flushed profile write.
#include "menus/ShopPurchase.h"

#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "profile/Utility.h"             // Utility: coins, levels, extras counts, prices, flush

namespace ShopPurchase {
namespace {

// Works out prices and carries out purchases against the profile that Utility holds; nothing is
// stored here. A price of 0 means there is nothing to buy, so a top level or an unknown row ends a
// purchase before any coins are touched. Each purchase checks price and coins first, then writes
// all its values and flushes once.
constexpr int kPackSize = 3;
constexpr int kCoinsRowSurcharge = 2000;  ///< per current level, on the coin-value row only

bool isExtrasRow(int row) { return row >= 0 && row < kExtrasTypeCount; }

// The row order must match ownedExtras, since buyExtrasPack reads a count through one and writes
// it back through the other.
void setOwnedExtras(int row, int count) {
    switch (row) {
        case 0: Utility::setTotalMysteryBox(count); break;
        case 1: Utility::setTotalRocketSpecial(count); break;
        case 2: Utility::setTotalExtraLifeSpecial(count); break;
        case 3: Utility::setTotalBrokenWallSpecial(count); break;
        case 4: Utility::setTotalWideLaneSpecial(count); break;
        default: break;
    }
}

}  // namespace

int topLevel(PowerType power) { return power == kPowerTypeCoins ? 4 : 5; }

// On the coins row the surcharge grows with the level: 0, 2000, 4000 and 6000 for levels 0 to 3,
// on top of the bar's price. Level 4 is the top there and gives 0.
int upgradePrice(PowerType power, int level) {
    if (level >= topLevel(power)) return 0;
    const int surcharge = power == kPowerTypeCoins ? kCoinsRowSurcharge * level : 0;
    return Utility::getNoOfScoresAsPerBar(level) + surcharge;
}

int extrasPackPrice(int row) { return isExtrasRow(row) ? Utility::getNoOfScoresAsPerExtras(row) : 0; }

int ownedExtras(int row) {
    switch (row) {
        case 0: return Utility::getTotalMysteryBox();
        case 1: return Utility::getTotalRocketSpecial();
        case 2: return Utility::getTotalExtraLifeSpecial();
        case 3: return Utility::getTotalBrokenWallSpecial();
        case 4: return Utility::getTotalWideLaneSpecial();
        default: return 0;
    }
}

Outcome buyUpgrade(PowerType power) {
    const int level = Utility::getBarsInUpgrades(power);
    const int price = upgradePrice(power, level);
    if (price <= 0) return Outcome::NothingToBuy;
    const int coins = Utility::getTotalCoins();
    // Having exactly the price is enough, and the balance cannot fall below zero.
    if (coins < price) return Outcome::TooFewCoins;
    Utility::setTotalCoins(coins - price);
    Utility::setBarsInUpgrades(power, level + 1);
    Utility::flushProfile();  // both values in the same file write
    return Outcome::Bought;
}

Outcome buyExtrasPack(int row) {
    const int price = extrasPackPrice(row);
    // An unknown row has price 0 and stops here, so the cast below only sees a valid row.
    if (price <= 0) return Outcome::NothingToBuy;
    const int coins = Utility::getTotalCoins();
    if (coins < price) return Outcome::TooFewCoins;
    Utility::setTotalCoins(coins - price);
    // A count of 4 becomes 7; near the integer limit it stays at the limit instead of overflowing.
    setOwnedExtras(row, tw::saturatingAdd(ownedExtras(row), kPackSize));
    Utility::setSelectedExtrasPower(static_cast<ExtrasType>(kExtrasTypeFirst + row));
    Utility::flushProfile();  // coins, count and selection in the same file write
    return Outcome::Bought;
}

void selectExtra(int row) {
    if (!isExtrasRow(row)) return;
    Utility::setSelectedExtrasPower(static_cast<ExtrasType>(kExtrasTypeFirst + row));
    Utility::flushProfile();
}

}  // namespace ShopPurchase
