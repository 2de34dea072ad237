// TriangleBlit: SDL's software rasterisation of a textured triangle, span by span.
#include "engine/render/TriangleBlit.h"

#include <algorithm>  // std::min, std::max, std::clamp
#include <cstdlib>    // std::abs

namespace tw {
namespace triangle_blit {
namespace {

// Corners are kept in half pixels, so that pixel centres are whole numbers (2x + 1).
struct Point {
    long long x, y;
};

/// (b - a) x (c - a): twice the signed area of the triangle a, b, c in half-pixel units.
long long cross(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

/// Whether the edge a-b is a top or a left edge (pixel centres on it are inside).
bool isTopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

long long floorDiv(long long n, long long d) {  // d > 0
    const long long q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

/// An edge function along a row: value at the row's first pixel, step per pixel, and the
/// least value a pixel inside may have (0, or 1 off the top-left edges).
struct Edge {
    long long value, stepX, stepY, least;
};

/// Clamps [*first, *last] (pixel offsets along the row) to where `e` lets pixels in.
void narrowSpan(const Edge& e, long long* first, long long* last) {
    if (e.stepX == 0) {
        if (e.value < e.least) *last = *first - 1;
        return;
    }
    // value + k * stepX >= least
    if (e.stepX > 0) *first = std::max(*first, -floorDiv(e.value - e.least, e.stepX));
    else *last = std::min(*last, floorDiv(e.value - e.least, -e.stepX));
}

/// A texel coordinate along the row: the numerator's floor division by the area, kept exact
/// by stepping quotient and remainder.
struct Walk {
    long long quotient, remainder, stepQuotient, stepRemainder, area;
    Walk(long long numerator, long long step, long long divisor) : area(divisor) {
        quotient = floorDiv(numerator, divisor);
        remainder = numerator - quotient * divisor;
        stepQuotient = floorDiv(step, divisor);
        stepRemainder = step - stepQuotient * divisor;
    }
    void next() {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= area) {
            remainder -= area;
            ++quotient;
        }
    }
};

inline uint32_t channel(uint32_t word, int shift) { return word >> shift & 0xFF; }

/// One colour channel of texel `s` drawn onto `d`; `a` is the texel's alpha once faded.
template <Blend blend>
inline uint32_t shadeChannel(uint32_t s, uint32_t d, uint32_t m, uint32_t a, int shift) {
    uint32_t c = channel(s, shift) * channel(m, shift) / 255;
    if (a < 255) c = c * a / 255;
    const uint32_t below = channel(d, shift);
    const uint32_t mixed = blend == Blend::Additive ? std::min<uint32_t>(255, c + below) : c + (255 - a) * below / 255;
    return mixed << shift;
}

/// One texel drawn onto `d`, modulated by `m` (ARGB8888), as SDL's general blitter does it.
template <Blend blend>
inline uint32_t shade(uint32_t s, uint32_t d, uint32_t m) {
    const uint32_t a = channel(s, 24) * channel(m, 24) / 255;
    const uint32_t alpha = blend == Blend::Additive ? (d & 0xFF000000u) : (a + (255 - a) * channel(d, 24) / 255) << 24;
    return alpha | shadeChannel<blend>(s, d, m, a, 16) | shadeChannel<blend>(s, d, m, a, 8) |
           shadeChannel<blend>(s, d, m, a, 0);
}

inline uint32_t word(const Corner& c) {
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

}  // namespace

void drawTriangle(const Pixels& source, const Corner corners[3], const Pixels& target, Clip clip, Blend blend) {
    if (source.width <= 0 || source.height <= 0) return;
    const Point d[3] = {{2LL * corners[0].x, 2LL * corners[0].y},
                        {2LL * corners[1].x, 2LL * corners[1].y},
                        {2LL * corners[2].x, 2LL * corners[2].y}};
    long long area = cross(d[0], d[1], d[2]);
    if (area == 0) return;
    const bool clockwise = area > 0;
    area = std::abs(area);

    // The bounding box of the corners (the right and bottom edges' pixels are outside), on the
    // target and in the clip.
    const int left = std::min({corners[0].x, corners[1].x, corners[2].x});
    const int top = std::min({corners[0].y, corners[1].y, corners[2].y});
    const int right = std::max({corners[0].x, corners[1].x, corners[2].x});
    const int bottom = std::max({corners[0].y, corners[1].y, corners[2].y});
    const int x0 = std::max({left, clip.x, 0}), x1 = std::min({right, clip.x + clip.w, target.width});
    const int y0 = std::max({top, clip.y, 0}), y1 = std::min({bottom, clip.y + clip.h, target.height});
    if (x1 <= x0 || y1 <= y0) return;

    // The texels: the largest column and row of the three are taken one in.
    int u[3] = {corners[0].u, corners[1].u, corners[2].u}, v[3] = {corners[0].v, corners[1].v, corners[2].v};
    const int maxU = std::max({u[0], u[1], u[2]}), minU = std::min({u[0], u[1], u[2]});
    const int maxV = std::max({v[0], v[1], v[2]}), minV = std::min({v[0], v[1], v[2]});
    for (int i = 0; i < 3; ++i) {
        if (maxU > minU && u[i] == maxU) --u[i];
        if (maxV > minV && v[i] == maxV) --v[i];
    }

    // Edge functions at the first pixel's centre; edge i is the one facing corner i.
    const Point start{2LL * x0 + 1, 2LL * y0 + 1};
    const long long sign = clockwise ? 1 : -1;
    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        const Point a = d[(i + 1) % 3], b = d[(i + 2) % 3];
        edges[i].value = sign * cross(a, b, start);
        edges[i].stepX = sign * 2 * (a.y - b.y);
        edges[i].stepY = sign * 2 * (b.x - a.x);
        edges[i].least = isTopLeft(a, b, clockwise) ? 0 : 1;
    }

    const bool uniform = word(corners[0]) == word(corners[1]) && word(corners[1]) == word(corners[2]);
    const uint32_t modulation = word(corners[0]);
    // Texel numerators: w0 * (u0 - u2) + w1 * (u1 - u2) + u2 * area, and their steps along a row.
    const long long du0 = u[0] - u[2], du1 = u[1] - u[2], dv0 = v[0] - v[2], dv1 = v[1] - v[2];
    const long long stepU = edges[0].stepX * du0 + edges[1].stepX * du1;
    const long long stepV = edges[0].stepX * dv0 + edges[1].stepX * dv1;

    for (int y = y0; y < y1; ++y) {
        long long first = 0, last = x1 - x0 - 1;
        for (const Edge& e : edges) narrowSpan(e, &first, &last);
        if (first <= last) {
            const long long w0 = edges[0].value + first * edges[0].stepX;
            const long long w1 = edges[1].value + first * edges[1].stepX;
            Walk texelU(w0 * du0 + w1 * du1 + u[2] * area, stepU, area);
            Walk texelV(w0 * dv0 + w1 * dv1 + v[2] * area, stepV, area);
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + size_t(y) * target.pitch);
            for (long long k = first; k <= last; ++k, texelU.next(), texelV.next()) {
                const int tu = std::clamp(int(texelU.quotient), 0, source.width - 1);
                const int tv = std::clamp(int(texelV.quotient), 0, source.height - 1);
                const uint32_t texel = reinterpret_cast<const uint32_t*>(
                    reinterpret_cast<const uint8_t*>(source.pixels) + size_t(tv) * source.pitch)[tu];
                if (texel >> 24 == 0) continue;  // clear: leaves the target as it is
                uint32_t m = modulation;
                if (!uniform) {
                    // Each channel of the corners' colours weighted like the texels.
                    const long long w[3] = {edges[0].value + k * edges[0].stepX, edges[1].value + k * edges[1].stepX,
                                            edges[2].value + k * edges[2].stepX};
                    m = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const long long sum = w[0] * channel(word(corners[0]), shift) +
                                              w[1] * channel(word(corners[1]), shift) +
                                              w[2] * channel(word(corners[2]), shift);
                        m |= uint32_t(sum / area) << shift;
                    }
                }
                uint32_t& pixel = row[x0 + k];
                pixel = blend == Blend::Additive ? shade<Blend::Additive>(texel, pixel, m) : shade<Blend::Alpha>(texel, pixel, m);
            }
        }
        for (Edge& e : edges) e.value += e.stepY;
    }
}

}  // namespace triangle_blit
}  // namespace tw
