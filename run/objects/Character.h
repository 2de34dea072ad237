// The jet-pack flyer. One visible animated sprite on the run's layer (held by the body record),
// a circle body that follows it and a hidden squeeze sensor (a vertical line) that detects near
// misses. Vertical flight moves the sprite; the four character classes differ only in frames and
// in where their flame, puff, rocket flame and eyes sit.
#pragma once

#include <string>  // std::string

#include "engine/core/Ref.h"    // tw::Ref, tw::RefPtr
#include "engine/core/Types.h"  // tw::Size, tw::Vec2

class b2Body;
class UserData;
namespace run {
struct RunContext;
}
namespace tw {
class Action;
class Sprite;
class SpriteFrame;
}

/// Owned by the run's layer. Its sprites and bodies are removed through their records
/// (GameLayer::unloadCharacter), so they may outlive the object until the next tick.
class Character : public tw::Ref {
public:
    /// Stops the start-flame timer on the visible sprite, which may outlive the character.
    ~Character() override;

    /// Tag of the 10-second start-flame timer on the visible sprite.
    static constexpr int kStartFlameTimerTag = 104;

    /// Builds the character in the run of `context` (kept, not owned): visible sprite on its stage
    /// from `firstFrame` animated with `frames` frames of `prefix`, both bodies in its world, and
    /// the 10-second start flame.
    void initCharacter(const run::RunContext& context, const std::string& firstFrame,
                       const std::string& prefix, int frames);
    /// (Re)creates `body` at the visible sprite's position: circle of radius 0.34 w_t.
    void createBodyAndShape();

    /// One frame of climbing / sinking (the layer calls one of them per frame of flight).
    void flyUp();
    void flyDown();
    /// Grows the run's vertical step by (0.4 HD, 0.2 otherwise) + 1% of the run speed.
    float getMultiplier();

    /// Lights the flame (and hides the puff), or puts it out with a puff. Both are made on first
    /// use and then only shown, hidden and restarted, so presses and releases allocate nothing.
    void addCharacterFlameAnimation();
    void removeCharacterFlameAnimation();
    void runFlameAnimations(const std::string& frame, const std::string& prefix, int count,
                            tw::Vec2 position);
    void stopFlameAnimations(const std::string& frame, const std::string& prefix, int count,
                             tw::Vec2 position);
    void addCharacterRocketFlame();
    void removeCharacterRocketFlame();
    void runCharacterRocketFlame(const std::string& frame, const std::string& prefix, int count,
                                 tw::Vec2 position);
    void addEyesAnimation();
    void removeEyesAnimation();

    /// The visible sprite (the body record's sprite); never null after initCharacter.
    tw::Sprite* getSprite() const;
    /// Radius of the body's circle in points: 0.34 of the sprite's width, at the sprite's
    /// present scale, or at full size (scale 1, as after tiny mode) with `fullSize`.
    float bodyRadius(bool fullSize = false) const;

    const run::RunContext* context = nullptr;
    tw::Size winSize;
    tw::RefPtr<UserData> bodyRecord;
    tw::RefPtr<UserData> sensorRecord;
    tw::RefPtr<tw::Sprite> flameSprite;    ///< once made, a child of the visible sprite; shown while lit
    tw::RefPtr<tw::Sprite> rocketFlameSprite;
    tw::RefPtr<tw::Sprite> noFlameSprite;  ///< the puff; once made, shown while the flame is out
    tw::RefPtr<tw::Sprite> eyesSprite;
    b2Body* body = nullptr;
    b2Body* sensorBody = nullptr;
    float multiplier = 0.f;
    bool tinyPending = false;   ///< tiny mode asks for a smaller body
    bool tinyReshaped = false;  ///< the body has been rebuilt for tiny mode
    bool tinyRestore = false;   ///< tiny mode asks for the normal body back
    bool frozen = false;        ///< the run is paused for a death

protected:
    Character() = default;

private:
    /// A looping decoration's animation and the frame it starts from, kept for its restarts.
    struct DecorationLoop {
        tw::RefPtr<tw::Action> action;
        tw::RefPtr<tw::SpriteFrame> firstFrame;
    };

    /// Where a decoration sits, from fractions of the visible sprite's content size.
    tw::Vec2 decorationPosition(float fx, float fy) const;
    /// The flame shown (from `frame`, animated with `count` frames of `prefix`), the puff hidden;
    /// and the other way round. The names are only read (made into strings) the first time.
    void lightFlame(const char* frame, const char* prefix, int count, tw::Vec2 position);
    void putOutFlame(const char* frame, const char* prefix, int count, tw::Vec2 position);
    /// Shows `decoration` at `position` with its animation restarted; makes it (from `frame`,
    /// animated with `count` frames of `prefix`, at `z` on the visible sprite) the first time.
    void showLooping(tw::RefPtr<tw::Sprite>& decoration, DecorationLoop& loop, const char* frame,
                     const char* prefix, int count, int z, tw::Vec2 position);
    /// Hides `decoration` (when made) and stops its animation.
    static void hideLooping(tw::Sprite* decoration, DecorationLoop& loop);

    DecorationLoop flameLoop_, puffLoop_;
};

class NormanBlueCharacter : public Character {
public:
    explicit NormanBlueCharacter(const run::RunContext& context);
};
class JohnyOrangeCharacter : public Character {
public:
    explicit JohnyOrangeCharacter(const run::RunContext& context);
};
class BellaRedCharater : public Character {
public:
    explicit BellaRedCharater(const run::RunContext& context);
};
class VinnyGreenCharacter : public Character {
public:
    explicit VinnyGreenCharacter(const run::RunContext& context);
};
