// How far a convex polygon (a fixture of a cave piece or a wall, placed at its sprite) reaches
// up and down over a vertical band: a sloping piece is only as low as it is over the band, not
// as low as its box. Used where the run asks how open the lane is at some x; and at which
// heights a round body passing it would touch it.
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

/// The heights at which the centre of a disc of `radius`, anywhere between x = `a` and x = `b`
/// (a <= b), overlaps the convex polygon `corners`: the open range (`low`, `high`), in points.
/// Tighter than the polygon's extent over the band widened by the radius where a corner or a
/// slope meets the disc's round side. Returns false, leaving `low` and `high` as they were,
/// when no such disc reaches the polygon or it has fewer than 3 corners.
bool discReachOverBand(const ShapePoint* corners, int count, float a, float b, float radius, float* low,
                       float* high);

}  // namespace run
