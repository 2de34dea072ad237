// RunCast: the run's objects that other objects look at. A coin keeps off the walls and flies to
// the character under the magnet, a wall keeps off the coins, the patterns add to the pools, the
// powers and extras change the character. The pointers are the run layer's own slot and pools,
// so a character that a continue puts in its place is the one seen from then on.
#pragma once

#include <vector>  // std::vector

#include "engine/core/Ref.h"    // tw::RefPtr
#include "run/objects/Coins.h"  // run::CoinMap

class Character;
class Obstacle;

namespace run {

class WallPool;

/// Not owned; filled in by the run's layer, valid as long as it lives.
struct RunCast {
    Character* const* character = nullptr;                ///< *character may be null
    std::vector<tw::RefPtr<Obstacle>>* obstacles = nullptr;  ///< creation order
    CoinMap* coins = nullptr;                              ///< by the coin's tag
    WallPool* walls = nullptr;  ///< builds walls again once they left the run; null: each wall is new

    /// The run's character now (null between a death and a continue).
    Character* currentCharacter() const { return *character; }
};

}  // namespace run
