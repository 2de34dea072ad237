// Draws textured triangles from an ARGB8888 picture into an ARGB8888 (or XRGB8888) surface with
// the same bytes as SDL's software renderer draws them (its geometry path, SDL 2.26), at a small
// part of its cost: SDL looks at every pixel of a triangle's bounding box through a general
// blitter, converting each pixel's format; here each row's span is walked with integer steps.
//
// How SDL draws a triangle, and so how it is drawn here: corners are whole output pixels
// (truncated toward zero) and whole texels (texture coordinates times the picture's size,
// truncated); a pixel is inside when its centre is (edges by the top-left rule); its texel is the
// corners' texels weighted by the pixel centre's barycentric coordinates, rounded down, the
// largest texel row and column of the three corners taken one in; the vertex colours (weighted
// the same way where they differ) tint and fade the texel with divisions by 255. Blended: each
// colour channel s * a / 255 + (255 - a) * d / 255, the alpha a + (255 - a) * d_a / 255.
// Additive: each colour channel min(255, s * a / 255 + d), the alpha kept. The unused byte of an
// XRGB8888 target is left unspecified.
#pragma once

#include <cstdint>  // uint8_t, uint32_t

namespace tw {
namespace triangle_blit {

/// ARGB8888 pixels, row after row, `pitch` bytes apart. Not owned.
struct Pixels {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};

/// A triangle's corner: where on the output (whole pixels), which texel, and its colour.
struct Corner {
    int x = 0, y = 0;
    int u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// The part of the target that may be drawn on: x, y, w, h in pixels, within the target.
struct Clip {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class Blend { Alpha, Additive };

/// Draws the triangle `corners` textured from `source` into `target`, within `clip`.
/// Texels outside `source` are a programmer's mistake (SDL reads past its picture too);
/// they are clamped here.
void drawTriangle(const Pixels& source, const Corner corners[3], const Pixels& target, Clip clip, Blend blend);

}  // namespace triangle_blit
}  // namespace tw
