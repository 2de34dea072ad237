// How far a convex polygon (a fixture of a cave piece or a wall, placed at its sprite) reaches
// up and down over a vertical band: a sloping piece is only as low as it is over the band, not
// as low as its box. Used where the run asks how open the lane is at some x.
#pragma once

namespace run {

/// A polygon corner in points.
struct ShapePoint {
    float x, y;
};

/// The lowest and highest points of the convex polygon `corners` (`count` corners, in order)
/// between x = `a` and x = `b` (a <= b). Returns false, and leaves `low` and `high` as they
/// were, when the polygon does not reach into the band or has fewer than 3 corners.
bool extentOverBand(const ShapePoint* corners, int count, float a, float b, float* low, float* high);

}  // namespace run
