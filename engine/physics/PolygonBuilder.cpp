// Convex hull (monotone chain, double precision) and a b2PolygonShape filled from it.
#include "engine/physics/PolygonBuilder.h"

#include <algorithm>  // std::sort, std::min
#include <cmath>      // std::isfinite, std::fabs, std::sqrt

namespace tw {

namespace {

struct Point {
    double x, y;
};

double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double distanceSquared(const Point& a, const Point& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Points as Box2D welds them: each one closer than half a linear slop to a kept one is dropped.
std::vector<Point> weld(const std::vector<b2Vec2>& points) {
    const double weld = 0.5 * b2_linearSlop;
    std::vector<Point> unique;
    for (const b2Vec2& v : points) {
        const Point p{v.x, v.y};
        bool seen = false;
        for (const Point& q : unique) seen = seen || distanceSquared(p, q) < weld * weld;
        if (!seen) unique.push_back(p);
    }
    return unique;
}

// Counter-clockwise hull without collinear points (Andrew's monotone chain).
std::vector<Point> convexHull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {  // lower chain
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);  // the last point repeats the first
    return hull;
}

// Distance from p to the segment a-b.
double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    const double ex = b.x - a.x, ey = b.y - a.y, lengthSquared = ex * ex + ey * ey;
    double t = lengthSquared > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / lengthSquared : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const Point nearest{a.x + t * ex, a.y + t * ey};
    return std::sqrt(distanceSquared(p, nearest));
}

// True when every point lies on the hull's boundary: the polygon was convex (a point in the
// middle of a straight edge allowed); a point inside means the outline turned both ways.
bool allOnBoundary(const std::vector<Point>& points, const std::vector<Point>& hull) {
    const double tolerance = 0.5 * b2_linearSlop;
    for (const Point& p : points) {
        double nearest = 1e300;
        for (size_t i = 0; i < hull.size(); ++i)
            nearest = std::min(nearest, distanceToSegment(p, hull[i], hull[(i + 1) % hull.size()]));
        if (nearest > tolerance) return false;
    }
    return true;
}

}  // namespace

bool buildConvexPolygon(const std::vector<b2Vec2>& points, b2PolygonShape* out, std::string* problem) {
    if (points.size() < 3) { *problem = "fewer than 3 vertices"; return false; }
    if (points.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        *problem = "more than " + std::to_string(b2_maxPolygonVertices) + " vertices";
        return false;
    }
    for (const b2Vec2& v : points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > kMaxShapeCoordinate ||
            std::fabs(v.y) > kMaxShapeCoordinate) {
            *problem = "a corner is not a finite number within " + std::to_string(int(kMaxShapeCoordinate)) + " m";
            return false;
        }
    }
    const std::vector<Point> unique = weld(points);
    if (unique.size() < 3) { *problem = "fewer than 3 distinct corners"; return false; }
    const std::vector<Point> hull = convexHull(unique);
    if (hull.size() < 3) { *problem = "no area (the corners lie on a line)"; return false; }
    if (!allOnBoundary(unique, hull)) { *problem = "not convex"; return false; }
    double doubleArea = 0;
    for (size_t i = 0; i < hull.size(); ++i) doubleArea += cross(hull[0], hull[i], hull[(i + 1) % hull.size()]);
    // Box2D asserts area > b2_epsilon in float; a hundred times that leaves room for rounding.
    if (0.5 * doubleArea <= 100.0 * b2_epsilon) { *problem = "no area"; return false; }

    // Filled as b2PolygonShape::Set would from this hull: vertices, outward normals, centroid.
    const int count = static_cast<int>(hull.size());
    out->m_count = count;
    double cx = 0, cy = 0;
    for (int i = 0; i < count; ++i) {
        out->m_vertices[i].Set(static_cast<float>(hull[i].x), static_cast<float>(hull[i].y));
        const Point& a = hull[i];
        const Point& b = hull[(i + 1) % count];
        const double ex = b.x - a.x, ey = b.y - a.y, length = std::sqrt(ex * ex + ey * ey);
        out->m_normals[i].Set(static_cast<float>(ey / length), static_cast<float>(-ex / length));
        const double triangle = cross(hull[0], a, b);  // twice the area of the fan triangle
        cx += triangle * (hull[0].x + a.x + b.x);
        cy += triangle * (hull[0].y + a.y + b.y);
    }
    out->m_centroid.Set(static_cast<float>(cx / (3.0 * doubleArea)), static_cast<float>(cy / (3.0 * doubleArea)));
    out->m_radius = b2_polygonRadius;
    return true;
}

}  // namespace tw
