// Progress geometry: radial fan walking the picture's border from 12 o'clock, and the bar
// rectangle from midpoint and change rate.
#include "engine/render/ProgressShape.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::sin, std::cos, std::isfinite

namespace tw {
namespace {

constexpr float kPi = 3.14159265358979f;

float sanePercent(float percent) {
    if (!std::isfinite(percent)) return percent > 0.f ? 100.f : 0.f;
    return std::clamp(percent, 0.f, 100.f);
}

Vec2 clampUnit(Vec2 p) {
    if (!std::isfinite(p.x)) p.x = 0.5f;
    if (!std::isfinite(p.y)) p.y = 0.5f;
    return Vec2(std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f));
}

/// Where the ray from `m` in direction `d` leaves the unit square.
Vec2 exitPoint(Vec2 m, Vec2 d) {
    float t = 1e9f;
    if (d.x > 1e-7f) t = std::min(t, (1.f - m.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1.f - m.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
    return clampUnit(Vec2(m.x + d.x * t, m.y + d.y * t));
}

/// Angle (0..360, clockwise from straight up) of `p` seen from `m`.
float clockAngle(Vec2 m, Vec2 p) {
    float degrees = std::atan2(p.x - m.x, p.y - m.y) * 180.f / kPi;
    if (degrees < 0.f) degrees += 360.f;
    return degrees;
}

}  // namespace

void radialProgressFan(float percent, Vec2 midpoint, bool reverse, std::vector<Vec2>* fan) {
    fan->clear();
    percent = sanePercent(percent);
    if (percent <= 0.f) return;
    const Vec2 m = clampUnit(midpoint);
    const float sweep = 360.f * percent / 100.f;

    // The four corners in clockwise order starting after 12 o'clock; mirrored when reversed
    // (mirroring x turns clockwise into anticlockwise).
    const Vec2 corners[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    auto mirror = [&](Vec2 p) { return reverse ? Vec2(1.f - p.x, p.y) : p; };
    const Vec2 mm = mirror(m);  // work in the mirrored frame, map back at the end

    fan->push_back(m);
    fan->push_back(mirror(Vec2(mm.x, 1.f)));
    for (const Vec2& corner : corners) {
        const float a = clockAngle(mm, corner);
        if (a > 0.f && a < sweep) fan->push_back(mirror(corner));
    }
    const float radians = sweep * kPi / 180.f;
    fan->push_back(mirror(exitPoint(mm, Vec2(std::sin(radians), std::cos(radians)))));
}

void barProgressRect(float percent, Vec2 midpoint, Vec2 changeRate, Vec2* min, Vec2* max) {
    const float alpha = sanePercent(percent) / 100.f;
    const Vec2 m = clampUnit(midpoint);
    const Vec2 rate = clampUnit(changeRate);
    auto axis = [&](float mid, float r, float* lo, float* hi) {
        const float half = ((1.f - r) + alpha * r) * 0.5f;
        *lo = mid - half;
        *hi = mid + half;
        if (*lo < 0.f) { *hi -= *lo; *lo = 0.f; }
        if (*hi > 1.f) { *lo -= *hi - 1.f; *hi = 1.f; }
        *lo = std::clamp(*lo, 0.f, 1.f);
    };
    axis(m.x, rate.x, &min->x, &max->x);
    axis(m.y, rate.y, &min->y, &max->y);
}

}  // namespace tw
