// Obstacle: one wall standing in the cave, a solid obstacle (kills unless the run breaks walls)
// or a weak wall (always smashed). Its sprite lives on the run's layer and is followed by a
// kinematic body; both go through the record (ready for deletion, then the next tick).
#pragma once

#include <string>  // std::string

#include "engine/core/Node.h"   // tw::Node
#include "engine/core/Ref.h"    // tw::RefPtr
#include "engine/core/Types.h"  // tw::Size, tw::Vec2
#include "game/GameTypes.h"        // ObstacleType
#include "run/objects/Coins.h"     // run::CoinMap
#include "run/objects/UserData.h"  // UserData

class b2Body;
namespace run {
struct RunContext;
}
namespace tw {
class Sprite;
}

/// Held by the run's obstacles (run::RunCast), in creation order. Never added to the scene itself.
class Obstacle : public tw::Node {
public:
    static Obstacle* create();
    ~Obstacle() override;
    /// Leaving the stage gives the record back.
    void onExit() override;

    /// Builds the sprite (frame `frameName`, drawn at the character's depth), the record (kind
    /// `type`, group kind 22, tag from the process-wide obstacle counter that starts at 2000)
    /// and the body with the fixtures of the shape `frameName`, on the run of `context`. In a
    /// normal run the wall is first pushed right by one coin width for each of `coins` whose
    /// position it would cover (later coins are tested against the moved position). `record`:
    /// a record built again (run::WallPool), in a new record's state and showing `frameName`;
    /// null makes a new one.
    void createSprite(const run::RunContext& context, const run::CoinMap& coins, ObstacleType type,
                      const std::string& frameName, tw::Vec2 position, UserData* record = nullptr);
    /// End of the crumbling animation: the sprite moves to x = -55, where the per-frame loop
    /// removes the obstacle.
    void removeWeakWallAnimation();

    /// The wall's sprite (the record's); null once the record was dropped.
    tw::Sprite* getSprite() const;
    /// The tag the next obstacle will get.
    static int nextObstacleTag();
    /// Sets the tag the next one will get (a replay starts its run with the recorded counters).
    static void setNextObstacleTag(int tag);
    /// Points for smashing a wall of `kind`: multiplier x 100 (solid), multiplier x 50 (weak
    /// wall), 50 for anything else.
    static int smashPoints(int kind, int multiplier);

    tw::RefPtr<UserData> userData;
    tw::Size winSize;
    bool moving = false;  ///< bobs up and down (pattern 0)
    float bobLowY = 0.f;  ///< a bobbing wall's lowest y, points (it starts there, rising 0.2 h)
    float bobLastY = 0.f;   ///< its y in the last frame, points
    bool bobRising = true;  ///< it rose (or stood at its lowest) since the last frame
    int pattern = 0;      ///< the tag of its pattern's first wall (the walls of a pattern move together)
    bool moved = false;   ///< it was moved up or down to leave the character a way past it
    b2Body* body = nullptr;
};
