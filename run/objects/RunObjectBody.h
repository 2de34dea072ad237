// The body shared by every object that fills the cave (walls, coins, pick-ups and stars): a
// kinematic body that only follows its sprite, with the fixtures of a named physics shape.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"  // tw::Vec2

class b2Body;
class UserData;

namespace run {

struct RunContext;

/// Creates a kinematic body in the run's world at `position` (points), moved by velocity to
/// its sprite every step (run/objects/BodyFollow.h) and never asleep, with `record` as user data (one reference is
/// taken for the body; the run's tick gives it back when it destroys the body). Adds the
/// fixtures of `shape` and sets the record's sprite anchor to the shape's anchor. An unknown
/// shape gives a body without fixtures (the shape loader logs it once).
b2Body* createObjectBody(const RunContext& run, UserData* record, tw::Vec2 position,
                         const std::string& shape);

/// Drawing order of walls and coins: the character's.
constexpr int kObjectDrawOrder = 2;

}  // namespace run
