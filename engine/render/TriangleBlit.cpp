// TriangleBlit: SDL's software rasterisation of a textured triangle, span by span.
#include "engine/render/TriangleBlit.h"

#include <algorithm>  // std::min, std::max, std::clamp
#include <cstdlib>    // std::abs

#include "engine/render/PixelBlend.h"         // pixel_blend::blendModulatedRow, addModulatedRow
#include "engine/render/PixelBlendKernels.h"  // pixel_blend::mixModulated, addModulated (one pixel)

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
    long long quotient = 0, remainder = 0, stepQuotient, stepRemainder, area;
    Walk(long long step, long long divisor) : area(divisor) {
        stepQuotient = floorDiv(step, divisor);
        stepRemainder = step - stepQuotient * divisor;
    }
    void start(long long numerator) {
        quotient = floorDiv(numerator, area);
        remainder = numerator - quotient * area;
    }
    void next() {  // without a branch: whether the remainder carries changes pixel by pixel
        const long long sum = remainder + stepRemainder, wrapped = sum - area;
        const bool carry = wrapped >= 0;
        remainder = carry ? wrapped : sum;
        quotient += stepQuotient + carry;
    }
};

inline uint32_t channel(uint32_t word, int shift) { return word >> shift & 0xFF; }

/// Texels gathered from a span at a time, to be drawn as a row (PixelBlend).
constexpr int kGathered = 128;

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
        u[i] = std::clamp(u[i], 0, source.width - 1);  // texels off the picture are a caller's mistake
        v[i] = std::clamp(v[i], 0, source.height - 1);
    }
    const uint32_t* texels = source.pixels;
    const long long texelsPerRow = source.pitch / 4;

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

    Walk texelU(stepU, area), texelV(stepV, area);
    for (int y = y0; y < y1; ++y) {
        long long first = 0, last = x1 - x0 - 1;
        for (const Edge& e : edges) narrowSpan(e, &first, &last);
        if (first <= last) {
            const long long w0 = edges[0].value + first * edges[0].stepX;
            const long long w1 = edges[1].value + first * edges[1].stepX;
            texelU.start(w0 * du0 + w1 * du1 + u[2] * area);
            texelV.start(w0 * dv0 + w1 * dv1 + v[2] * area);
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + size_t(y) * target.pitch);
            // Inside, a texel is a weighted mean of the corners' texels: on the picture.
            auto texel = [&] { return texels[texelV.quotient * texelsPerRow + texelU.quotient]; };
            if (uniform) {
                // SDL's blend of a triangle is that of a modulated copy: the span is drawn as a row.
                uint32_t gathered[kGathered];
                for (long long k = first; k <= last;) {
                    const int n = static_cast<int>(std::min<long long>(kGathered, last - k + 1));
                    for (int j = 0; j < n; ++j, texelU.next(), texelV.next()) gathered[j] = texel();
                    if (blend == Blend::Additive) pixel_blend::addModulatedRow(gathered, row + x0 + k, n, modulation);
                    else pixel_blend::blendModulatedRow(gathered, row + x0 + k, n, modulation);
                    k += n;
                }
            } else {
                for (long long k = first; k <= last; ++k, texelU.next(), texelV.next()) {
                    const uint32_t s = texel();
                    if (s >> 24 == 0) continue;  // clear: leaves the target as it is
                    // Each channel of the corners' colours weighted like the texels.
                    const long long w[3] = {edges[0].value + k * edges[0].stepX, edges[1].value + k * edges[1].stepX,
                                            edges[2].value + k * edges[2].stepX};
                    uint32_t m = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const long long sum = w[0] * channel(word(corners[0]), shift) +
                                              w[1] * channel(word(corners[1]), shift) +
                                              w[2] * channel(word(corners[2]), shift);
                        m |= uint32_t(sum / area) << shift;
                    }
                    uint32_t& pixel = row[x0 + k];
                    pixel = blend == Blend::Additive ? pixel_blend::addModulated(s, pixel, m)
                                                     : pixel_blend::mixModulated(s, pixel, m);
                }
            }
        }
        for (Edge& e : edges) e.value += e.stepY;
    }
}

}  // namespace triangle_blit
}  // namespace tw
