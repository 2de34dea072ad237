// Polygon helpers for the physics shapes: convexity, and the conversion of picture pixels
// (y down, origin top-left) to shape points (y up, relative to the anchor).
#pragma once

#include <vector>  // std::vector

#include "assets/artgen/Output.h"  // Pt, Polygon

namespace art {

/// True when the polygon is convex (collinear vertices allowed) and not degenerate.
bool isConvex(const Polygon& poly);

/// Converts picture pixel coordinates to shape points for a picture of height `h` whose
/// anchor is (ax, ay) as fractions (y up).
Pt toShape(double px, double py, double w, double h, double ax, double ay);

/// Splits a chain of "surface" points running left to right (x increasing), closed by the
/// two far corners at `farY`, into convex polygons of at most `maxVertices` vertices, merging
/// neighbouring segments greedily. Coordinates are already shape points.
std::vector<Polygon> stripPolygons(const std::vector<Pt>& surface, double farY, int maxVertices = 8);

}  // namespace art
