// Blends rows of straight-alpha ARGB8888 pixels onto ARGB8888 (or XRGB8888) rows exactly as SDL's
// software renderer blends a 1:1 copy, four pixels at a time, where SDL takes one at a time: a
// source pixel with alpha 0 leaves the target as it is, one with alpha 255 replaces it, any other
// gives each colour channel (s * a >> 8) + (d * (255 - a) >> 8) and the alpha channel
// (a * 255 >> 8) + (d_a * (255 - a) >> 8).
#pragma once

#include <cstdint>  // uint32_t

namespace tw {
namespace pixel_blend {

/// Blends `count` pixels of `source` onto `target` (both ARGB8888 words, may not overlap).
void blendRow(const uint32_t* source, uint32_t* target, int count);

/// Blends the one ARGB8888 pixel `colour` onto `count` pixels of `target`, as blendRow would a
/// row of it.
void blendColourRow(uint32_t colour, uint32_t* target, int count);

}  // namespace pixel_blend
}  // namespace tw
