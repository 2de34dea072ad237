// PowerUps: the pick-ups of a run (speed burst, super rocket, bubble shield, tiny mode) and the
// star. Each is a sprite on the run's layer with a kinematic body; touching it starts its effect,
// chosen by the record's kind. Effects outlive the pick-up: their end steps run as actions on
// the layer or on the character's sprite.
#pragma once

#include <string>  // std::string

#include "engine/core/Node.h"   // tw::Node
#include "engine/core/Ref.h"    // tw::RefPtr
#include "engine/core/Types.h"  // tw::Size, tw::Vec2
#include "run/objects/UserData.h"       // UserData

class b2Body;
namespace run {
struct RunCast;
struct RunContext;
}
namespace tw {
class Sprite;
}

/// Held by the run's layer (GameLayer::powerUps), in creation order. Never added to the scene itself.
class PowerUps : public tw::Node {
public:
    ~PowerUps() override;
    /// Leaving the stage gives the record back.
    void onExit() override;

    /// Builds the pick-up: record of `kind` (group kind 405, tag from the process-wide counter
    /// that starts at 1000; the sprite carries the same tag), sprite of `frameName` at
    /// `position` drawn at order 3 (the super rocket and the star bob by 0.04 h, 0.6 s each way),
    /// and the body with the fixtures of the shape `frameName`, in the run of `context`. Keeps the
    /// context and `cast` (not owned): the effects change the run and its character.
    void initPowerUp(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName,
                     int kind, tw::Vec2 position);

    /// Starts the effect of the touched record's kind; D = L + bonusSeconds + 2 seconds with L
    /// the power's upgrade level.
    void actionPerformed(UserData* record, float bonusSeconds);
    void actionPerformedSpeedBurst(float seconds);
    void actionPerformedSuperRocket(float seconds);
    void actionPerformedBubbleShield(float seconds);
    void actionPerformedTinyMode(float seconds);
    void actionPerformedByStar();

    /// End of the shield: clears the shield and takes the bubble (tag 58) off the character.
    void removeBubbleSprite();
    /// Tiny mode's warning: the character blinks 10 times in 1 s.
    void blinkSpriteDuringPowerEnd();
    /// End of tiny mode: full size again (body rebuilt by the next tick), magnet and multiplier
    /// off.
    void resetCharSize();

    /// Effect length in seconds for upgrade level `level` and bonus seconds `bonus`.
    static float effectSeconds(int level, float bonus) { return level + bonus + 2.f; }
    /// The tag the next pick-up will get.
    static int nextPowerUpTag();
    /// Sets the tag the next one will get (a replay starts its run with the recorded counters).
    static void setNextPowerUpTag(int tag);
    /// Tag of the bubble sprite on the character.
    static constexpr int kBubbleTag = 58;

    tw::Sprite* getSprite() const;

    const run::RunContext* context = nullptr;  ///< not owned
    const run::RunCast* cast = nullptr;         ///< not owned
    tw::Size winSize;
    tw::RefPtr<UserData> userData;
    b2Body* body = nullptr;

protected:
    PowerUps() = default;
};

class SpeedBurst : public PowerUps {
public:
    SpeedBurst(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName, int kind,
               tw::Vec2 position);
};
class SuperRocket : public PowerUps {
public:
    SuperRocket(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName, int kind,
                tw::Vec2 position);
};
class BubbleShield : public PowerUps {
public:
    BubbleShield(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName, int kind,
                 tw::Vec2 position);
};
class TinyMode : public PowerUps {
public:
    TinyMode(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName, int kind,
             tw::Vec2 position);
};
class Star : public PowerUps {
public:
    Star(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName, int kind,
         tw::Vec2 position);
};
