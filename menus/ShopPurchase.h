// ShopPurchase: the upgrade shop's prices and its two purchases, apart from the screen. A
// purchase is one profile write: the coins taken and what they bought are stored together and
// flushed once, so a game killed at any moment leaves the profile from before the purchase or
// from after it, never coins taken without the level or the pack.
#pragma once

#include "game/GameTypes.h"  // PowerType

namespace ShopPurchase {

enum class Outcome {
    Bought,
    TooFewCoins,   ///< nothing taken, nothing changed
    NothingToBuy,  ///< the power is at its top level, or the row has no price (a character)
};

/// Highest upgrade level of a power: 4 for the coin-value row, 5 for the others.
int topLevel(PowerType power);
/// Coins for the next level from `level`: the bar price of `level`, plus 2000 x level on the
/// coin-value row (5000, 10000, 15000 from levels 1, 2, 3). 0 at or beyond the top level.
int upgradePrice(PowerType power, int level);
/// Coins for a pack of three of the extra in extras row `row` (0-4); 0 for other rows.
int extrasPackPrice(int row);

/// Owned count of the extra of extras row `row` (0 mystery box .. 4 wide lane); 0 otherwise.
int ownedExtras(int row);

/// Raises `power` one level for its price. Bought: the coins are lowered by exactly the price
/// and the level raised by one in one flushed write. Otherwise nothing is written.
Outcome buyUpgrade(PowerType power);
/// Buys a pack of three of the extra of row `row` (0-4) and selects it for the next runs, in
/// one flushed write. Otherwise nothing is written.
Outcome buyExtrasPack(int row);
/// Selects the extra of row `row` (0-4) for the next runs and flushes.
void selectExtra(int row);

}  // namespace ShopPurchase
