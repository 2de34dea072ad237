// Metres and points: Box2D measures in metres, the run's sprites in design points,
// kPointsPerMeter of them to a metre. Only the run's bodies cross between the two.
#pragma once

#include <box2d/b2_math.h>  // b2Vec2

#include "engine/core/Types.h"  // tw::Vec2
#include "game/GameTypes.h"     // kPointsPerMeter

namespace run {

/// A position or a move in points as Box2D's metres.
inline b2Vec2 toMeters(const tw::Vec2& point) {
    return b2Vec2(point.x / kPointsPerMeter, point.y / kPointsPerMeter);
}

/// A position or a move in metres as points.
inline tw::Vec2 fromMeters(const b2Vec2& vector) {
    return tw::Vec2(vector.x * kPointsPerMeter, vector.y * kPointsPerMeter);
}

}  // namespace run
