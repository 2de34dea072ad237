// Kinematic bodies carried to their sprites by velocity; jumps and the character placed.
#include "run/objects/BodyFollow.h"

#include <box2d/box2d.h>  // b2Body

#include "engine/render/Sprite.h"  // tw::Sprite
#include "game/GameTypes.h"        // kPointsPerMeter, kDegreesToRadians
#include "run/objects/Meters.h"   // run::toMeters

namespace run {
namespace {

// At 32 points a metre this is 1.5 m, below Box2D's own 2 m limit, so that limit never shortens a
// carried move.
constexpr float kLongestFollowMeters = kLongestFollowPoints / kPointsPerMeter;

// Sprites turn clockwise in degrees, Box2D counterclockwise in radians: 90 becomes about -1.571.
float angleOf(const tw::Sprite* sprite) { return -sprite->getRotation() * kDegreesToRadians; }

bool isJump(const b2Vec2& move) {
    return move.LengthSquared() > kLongestFollowMeters * kLongestFollowMeters;
}

}  // namespace

void carryTowardsSprite(b2Body* body, const tw::Sprite* sprite, float dt) {
    if (!sprite || dt <= 0.f) {
        body->SetLinearVelocity(b2Vec2_zero);
        body->SetAngularVelocity(0.f);
        return;
    }
    const b2Vec2 move = run::toMeters(sprite->getPosition()) - body->GetPosition();
    // The old velocity must be cleared, or the body would drift on during the step; left standing,
    // it is still far enough away for followJump to detect.
    if (isJump(move)) {
        body->SetLinearVelocity(b2Vec2_zero);
        body->SetAngularVelocity(0.f);
        return;
    }
    // A move of 0.3 m with dt = 1/60 gives 18 m/s, which covers 0.3 m in that step.
    const float inverse = 1.f / dt;
    body->SetLinearVelocity(inverse * move);
    body->SetAngularVelocity((angleOf(sprite) - body->GetAngle()) * inverse);
}

bool followJump(b2Body* body, const tw::Sprite* sprite) {
    if (!sprite) return false;
    const b2Vec2 target = run::toMeters(sprite->getPosition());
    if (!isJump(target - body->GetPosition())) return false;
    body->SetTransform(target, angleOf(sprite));
    return true;
}

void placeAtSprite(b2Body* body, const tw::Sprite* sprite) {
    if (sprite) body->SetTransform(run::toMeters(sprite->getPosition()), angleOf(sprite));
}

// SetTransform leaves velocities alone, so placing a body does not stop it.
void standStill(b2Body* body) {
    body->SetLinearVelocity(b2Vec2_zero);
    body->SetAngularVelocity(0.f);
}

}  // namespace run
