// Vertical extent of a convex polygon over a band of x.
#include "run/objects/ShapeExtent.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::sqrt, std::fabs
#include <utility>    // std::swap

namespace run {

bool extentOverBand(const ShapePoint* corners, int count, float a, float b, float* low, float* high) {
    if (!corners || count < 3) return false;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < count; ++i) {
        const ShapePoint& p = corners[i];
        const ShapePoint& q = corners[(i + 1) % count];
        if (p.x >= a && p.x <= b) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        // Where the edge crosses the band's sides.
        for (float side : {a, b}) {
            if ((p.x - side) * (q.x - side) >= 0.f || p.x == q.x) continue;
            const float y = p.y + (q.y - p.y) * (side - p.x) / (q.x - p.x);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    if (lo > hi) return false;
    *low = lo;
    *high = hi;
    return true;
}

namespace {

/// Folds into `low`/`high` the lowest and highest heights at which the disc's centre (x within
/// a .. b) touches the edge p-q. Along the edge the highest reach is the edge's height plus the
/// disc's half-chord at the distance from the band: flat over the band, concave beside it; so
/// it is greatest at the ends of those pieces or where its slope is zero, and only those
/// points need evaluating (the lowest reach likewise).
bool foldEdgeReach(ShapePoint p, ShapePoint q, float a, float b, float radius, float* low, float* high) {
    if (p.x > q.x) std::swap(p, q);
    const float from = std::max(p.x, a - radius), to = std::min(q.x, b + radius);
    if (from > to) return false;
    const float across = q.x - p.x;
    const float slope = across > 0.f ? (q.y - p.y) / across : 0.f;
    const float aside = std::fabs(slope) * radius / std::sqrt(1.f + slope * slope);
    const float candidates[] = {from, to, a, b, a - aside, b + aside};
    bool touched = false;
    for (float x : candidates) {
        if (x < from || x > to) continue;
        const float off = x < a ? a - x : (x > b ? x - b : 0.f);
        const float halfChord = std::sqrt(std::max(0.f, radius * radius - off * off));
        if (across > 0.f) {
            const float y = p.y + slope * (x - p.x);
            *high = std::max(*high, y + halfChord);
            *low = std::min(*low, y - halfChord);
        } else {  // an upright edge: all of it lies at this x
            *high = std::max(*high, std::max(p.y, q.y) + halfChord);
            *low = std::min(*low, std::min(p.y, q.y) - halfChord);
        }
        touched = true;
    }
    return touched;
}

}  // namespace

bool discReachOverBand(const ShapePoint* corners, int count, float a, float b, float radius, float* low,
                       float* high) {
    if (!corners || count < 3) return false;
    float lo = 1e9f, hi = -1e9f;
    bool touched = false;
    for (int i = 0; i < count; ++i)
        touched = foldEdgeReach(corners[i], corners[(i + 1) % count], a, b, radius, &lo, &hi) || touched;
    if (!touched || lo >= hi) return false;
    *low = lo;
    *high = hi;
    return true;
}

}  // namespace run
