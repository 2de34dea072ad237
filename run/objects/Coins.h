// Coins: one coin of the cave. Its sprite lives on the run's layer, followed by a kinematic body
// with the fixtures of "coins_0.png" (whatever its kind). Collected by the contact rules, pulled
// by the magnet, removed through its record like every body of a run.
#pragma once

#include <map>         // std::map
#include <string>      // std::string

#include "engine/core/Ref.h"    // tw::Ref, tw::RefPtr
#include "engine/core/Types.h"  // tw::Size, tw::Vec2
#include "game/GameTypes.h"     // kCoinsType1-4, coinPoints
#include "run/objects/UserData.h"       // UserData

class b2Body;
namespace run {
struct RunCast;
struct RunContext;
}
namespace tw {
class Sprite;
}

class Coins : public tw::Ref {
public:
    static Coins* create();
    bool init() { return true; }
    ~Coins() override;

    /// Builds one coin of kind `type` (201-204) showing `frameName` at `position` on the run's
    /// stage, first pushed right by three obstacle widths for each of the cast's obstacles whose
    /// sprite rectangle holds it (later obstacles are tested against the moved position). Keeps
    /// the context and the cast (not owned) for the collection and the magnet. Record: group kind 200, tag from the
    /// process-wide coin counter that starts at 30000; the sprite carries the same tag.
    void createSprite(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName,
                      tw::Vec2 position, int type);

    /// Collection (the contact rules call it once per coin): counts the coin, plays
    /// "coinCollection.mp3", notes that something was picked up and moves the coin off screen.
    void runAnimation(const std::string& prefix);
    /// Ends a collection: stops the sprite's actions (and so a magnet pull), then
    /// setDeletionForCoin.
    void runFinalAnimation(const std::string& prefix);
    /// Moves the sprite to x = -55, from where the per-frame loop removes the coin.
    void setDeletionForCoin();

    /// One magnet hop: a move of getMaxMoveDistance() points towards the character's sprite over
    /// 0.05 s, and the next hop 0.1 s later, for as long as the sprite runs its actions.
    void ApplyMagnetPower();
    /// The points a coin of `kind` scores: 1-4 for the kinds 201-204, 0 for any other kind.
    static int pointsOf(int kind) { return kind >= kCoinsType1 && kind <= kCoinsType4 ? coinPoints(kind) : 0; }
    /// Length of one magnet hop, in points.
    static int getMaxMoveDistance() { return 100; }

    tw::Sprite* getSprite() const;
    /// The record's tag: the coin's key in the run's coins.
    int key() const;
    /// The tag the next coin will get.
    static int nextCoinTag();
    /// Sets the tag the next one will get (a replay starts its run with the recorded counters).
    static void setNextCoinTag(int tag);

    const run::RunContext* context = nullptr;  ///< not owned
    const run::RunCast* cast = nullptr;         ///< not owned
    tw::RefPtr<UserData> userData;
    tw::Size winSize;
    b2Body* body = nullptr;
    bool collected = false;
};

namespace run {

/// The run's coins: a coin's tag to the coin (one reference each), in the order the coins were
/// made (tags only grow).
using CoinMap = std::map<int, tw::RefPtr<Coins>>;

}  // namespace run
