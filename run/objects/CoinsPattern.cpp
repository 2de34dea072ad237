// Choosing and placing coin patterns.
#include "run/objects/CoinsPattern.h"

#include <cstdio>  // std::snprintf

#include "profile/Utility.h"  // Utility::randomFloatBetween, randomIntBetween, getBarsInUpgrades
#include "run/objects/Coins.h"     // Coins
#include "run/objects/RunCast.h"   // run::RunCast::coins
#include "run/state/RunContext.h"  // run::RunContext
#include "run/state/RunState.h"    // RunState::floorTopY, ceilingBottomY

// Places one coin pattern per call. createWithCoins draws a base point and a table, walks its
// cells and, for each 1, asks coinsToDisplay for a kind, builds the coin and files it in the
// cast's coin map. The object keeps no state of its own, so the results depend on the run's
// context, the cast and the random draws.
CoinsPattern* CoinsPattern::create() { return tw::createAndInit<CoinsPattern>(); }

const CoinTable& CoinsPattern::table(int p) {
    static const CoinTable kTables[5] = {
        {arr1, 2, 5, false}, {arr2, 3, 6, false}, {arr3, 2, 5, false},
        {arr4, 3, 3, true},  {arr5, 3, 5, true},
    };
    // An index outside 0 to 4 falls back to the first table, so the returned reference is valid
    // for any p.
    if (p < 0 || p > 4) p = 0;
    return kTables[p];
}

int CoinsPattern::coinsToDisplay() {
    // Only four coin kinds exist; a level beyond them (a profile edited by hand) draws among all
    // four instead of inventing a fifth, unscored and undrawn kind.
    int level = Utility::getBarsInUpgrades(kPowerTypeCoins);
    if (level > 4) level = 4;
    if (level <= 0) return 1;
    return Utility::randomIntBetween(1, level + 1);
}

void CoinsPattern::createWithCoins(const run::RunContext& context, const run::RunCast& cast) {
    const tw::Size win = context.winSize;
    const float x0 = Utility::randomFloatBetween(1.25f * win.width, 1.5f * win.width);
    float y0 = Utility::randomFloatBetween(context.state->floorTopY + 0.15f * win.width,
                                           context.state->ceilingBottomY - 0.15f * win.height);
    const CoinTable& pattern = table(Utility::randomIntBetween(0, 5));
    // The lane draw above has already been made, so a low pattern uses one more random number than
    // the others.
    if (pattern.lowBase) y0 = Utility::randomFloatBetween(0.15f * win.height, 0.2f * win.height);
    const float spacing = 25.f * (Utility::isIPad() ? 2.f : 1.f);

    for (int r = 0; r < pattern.rows; ++r) {
        for (int c = 0; c < pattern.columns; ++c) {
            // Row r starts at cell r * columns: in arr5, r = 1 and c = 4 read cell 9, a 1, giving
            // a coin at x0 + 4 * spacing, y0 + spacing.
            if (pattern.cells[r * pattern.columns + c] != 1) continue;
            const int n = coinsToDisplay();
            char frame[32];
            // Frames count from 0 and kinds from 201: n = 3 shows coin_2.png and gets kind 203.
            std::snprintf(frame, sizeof frame, "coin_%d.png", n - 1);
            Coins* coin = Coins::create();
            coin->createSprite(context, cast, frame, tw::Vec2(x0 + spacing * c, y0 + spacing * r),
                               200 + n);
            (*cast.coins)[coin->key()] = coin;
        }
    }
}
