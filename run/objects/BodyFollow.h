// How the bodies of a run follow their sprites without teleporting. Walls, coins, pick-ups and
// cave pieces are kinematic: before each physics step their velocity is set so that the step
// carries them exactly to where their sprite is now, so Box2D sees them move and keeps its
// broadphase pairs (a teleport every frame made it reinsert every proxy and search all pairs
// again). A sprite that jumped (a piece placed at the far end of its chain, a collected coin or
// a crumbled wall moved off screen) takes its body along once, after the step, as before.
#pragma once

class b2Body;
namespace tw {
class Sprite;
}

namespace run {

/// Longest move, in points, that a body makes by velocity in one step. Steady motion stays far
/// below it (powered scroll 26, a magnet hop 34 points a frame); longer moves are jumps. Box2D
/// itself clamps a step's move at 2 m (64 points).
constexpr float kLongestFollowPoints = 48.f;

/// Before the step: the velocity that carries a kinematic `body` in `dt` seconds to `sprite`
/// (position and rotation). A jump, or no sprite, leaves the body standing for this step.
void carryTowardsSprite(b2Body* body, const tw::Sprite* sprite, float dt);

/// After the step: a kinematic body whose sprite jumped is put at the sprite once. Returns
/// whether it was moved.
bool followJump(b2Body* body, const tw::Sprite* sprite);

/// The character's bodies are dynamic and their sprite moves after the step (flight), so they
/// are placed at it directly, as the contact rules expect them there in the next step.
void placeAtSprite(b2Body* body, const tw::Sprite* sprite);

/// Before the step: a dynamic body (the character's) stands still where it was placed. The
/// velocity of the last climb (Character::flyUp) would otherwise carry it 0.37 m above its
/// sprite within the step, and the kinematic walls and coins would meet it up there.
void standStill(b2Body* body);

}  // namespace run
