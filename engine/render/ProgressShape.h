// The part of a picture that a progress timer shows, as a polygon in unit coordinates of the
// picture ((0,0) lower-left, (1,1) upper-right). Pure geometry, shared by ProgressTimer and
// its tests.
#pragma once

#include <vector>  // std::vector

#include "engine/core/Types.h"  // Vec2

namespace tw {

/// Radial sweep: `percent` (0..100, clamped) of a full turn starting at 12 o'clock and turning
/// clockwise (anticlockwise when `reverse`) about `midpoint` (unit coordinates, clamped to the
/// picture). Writes a triangle fan into `fan`: fan[0] is the midpoint, then the boundary points
/// in sweep order; fewer than 3 points means nothing is shown. 100 % covers the whole picture.
void radialProgressFan(float percent, Vec2 midpoint, bool reverse, std::vector<Vec2>* fan);

/// Bar: the shown rectangle [min, max] for `percent`. Along each axis the shown length is
/// (1 - rate) + rate × percent/100: rate 1 grows that axis with the percentage, rate 0 always
/// shows it whole. The shown interval is centred on the midpoint and slid back inside the
/// picture, so midpoint 0 fills from the left/bottom, 1 from the right/top, 0.5 from the middle.
void barProgressRect(float percent, Vec2 midpoint, Vec2 changeRate, Vec2* min, Vec2* max);

}  // namespace tw
