// Polygon helpers for the physics shapes.
#include "assets/artgen/Geometry.h"

#include <cmath>  // std::fabs

namespace art {

// Works out shapes from plain point lists, without keeping state. stripPolygons asks isConvex how
// far each piece may grow, while toShape converts single points independently of both.
bool isConvex(const Polygon& poly) {
    const size_t n = poly.size();
    if (n < 3) return false;
    bool left = false, right = false;
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Pt& a = poly[i];
        const Pt& b = poly[(i + 1) % n];
        const Pt& c = poly[(i + 2) % n];
        // The sign tells which way the outline turns at b; turns within the tolerance count as
        // straight and set neither flag.
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross > 1e-9) left = true;
        if (cross < -1e-9) right = true;
        // Sums twice the signed area; its absolute value is tested, so either winding is accepted.
        area += a.x * b.y - b.x * a.y;
    }
    return !(left && right) && std::fabs(area) > 1e-3;
}

Pt toShape(double px, double py, double w, double h, double ax, double ay) {
    // With h 100 and ay 0.5, a pixel at py 20 becomes (100 - 20) - 50 = 30, above the anchor.
    return Pt{px - ax * w, (h - py) - ay * h};
}

std::vector<Polygon> stripPolygons(const std::vector<Pt>& surface, double farY, int maxVertices) {
    std::vector<Polygon> out;
    size_t start = 0;
    while (start + 1 < surface.size()) {
        // A piece starts with one segment, taken untested, so each pass advances. A limit of 8
        // allows six surface points plus the two far corners.
        size_t end = start + 1;
        auto build = [&](size_t last) {
            Polygon p;
            for (size_t i = start; i <= last; ++i) p.push_back(surface[i]);
            p.push_back(Pt{surface[last].x, farY});
            p.push_back(Pt{surface[start].x, farY});
            return p;
        };
        // Grow while the next vertex keeps the piece convex and small enough.
        while (end + 1 < surface.size() && int(end + 1 - start + 1 + 2) <= maxVertices &&
               isConvex(build(end + 1)))
            ++end;
        out.push_back(build(end));
        // The next piece reuses the last surface point, leaving no gap between neighbours.
        start = end;
    }
    return out;
}

}  // namespace art
