// Builds Box2D polygons from outside data without ever reaching Box2D's assertions: the hull is
// computed here (in double precision) and the shape is filled from it, so no input can make
// b2PolygonShape::Set loop, overflow or assert.
#pragma once

#include <box2d/box2d.h>  // b2PolygonShape, b2Vec2

#include <string>  // std::string
#include <vector>  // std::vector

namespace tw {

/// Largest coordinate (metres) a shape may use; the game's world spans a few tens of metres.
constexpr float kMaxShapeCoordinate = 1000.f;

/// Fills `out` with the convex polygon whose corners are `points` (metres, in any order): 3 to
/// b2_maxPolygonVertices of them, finite and within ±kMaxShapeCoordinate, convex (every point on
/// the outline; points closer than Box2D's weld distance count as one), with an area Box2D
/// accepts. False with `problem` set ("not convex", "no area", ...) otherwise; `out` is then
/// untouched.
bool buildConvexPolygon(const std::vector<b2Vec2>& points, b2PolygonShape* out, std::string* problem);

}  // namespace tw
