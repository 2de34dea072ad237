// Vertical extent of a convex polygon over a band of x.
#include "run/ShapeExtent.h"

#include <algorithm>  // std::min, std::max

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

}  // namespace run
