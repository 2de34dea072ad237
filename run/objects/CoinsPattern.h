// CoinsPattern: chooses one of five small coin patterns (two blocks, a hollow box, a square and
// a ring) and places it beyond the right edge of the screen, in the lane between floor and
// ceiling. Each coin draws its own kind from the coin upgrade level.
#pragma once

#include "engine/core/Ref.h"  // tw::Ref

namespace run {
struct RunCast;
struct RunContext;
}

/// One pattern table: rows counted upward from the base point, columns rightward, stored row
/// after row; 1 places a coin.
struct CoinTable {
    const int* cells;
    int rows;
    int columns;
    bool lowBase;  ///< placed low in the cave (base y in [0.15 h, 0.2 h)) instead of in the lane
};

/// A short-lived object: made, asked for one pattern, released.
class CoinsPattern : public tw::Ref {
public:
    static CoinsPattern* create();
    bool init() { return true; }

    /// Draws x0 in [1.25 w, 1.5 w), y0 in the lane (floorTopY + 0.15 w to ceilingBottomY -
    /// 0.15 h), the pattern (0-4) and, for the two low patterns, a new y0; then creates the coins
    /// row by row, left to right, 25 points apart (50 on the HD class), each added to the
    /// cast's coins under its key.
    void createWithCoins(const run::RunContext& context, const run::RunCast& cast);
    /// Kind number n (1-4) of the next coin: 1 when the coin upgrade level L is 0, otherwise
    /// equally likely 1 ... L.
    static int coinsToDisplay();
    /// Table of pattern p (0-4).
    static const CoinTable& table(int p);

    static constexpr int arr1[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr int arr2[18] = {1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0};
    static constexpr int arr3[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr int arr4[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr int arr5[15] = {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0};
};
