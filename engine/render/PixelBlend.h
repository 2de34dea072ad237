// Blends rows of straight-alpha ARGB8888 pixels onto ARGB8888 (or XRGB8888) rows exactly as SDL's
// software renderer blends a 1:1 copy, four pixels at a time, where SDL takes one at a time: a
// source pixel with alpha 0 leaves the target as it is, one with alpha 255 replaces it, any other
// gives each colour channel (s * a >> 8) + (d * (255 - a) >> 8) and the alpha channel
// (a * 255 >> 8) + (d_a * (255 - a) >> 8).
// A copy tinted or faded (colour and alpha modulation) goes another way in SDL, with divisions
// by 255: s = s * m / 255 for every channel, alpha included; then each colour channel is
// s * a / 255 + (255 - a) * d / 255 and the alpha channel a + (255 - a) * d_a / 255.
// On an XRGB8888 target the unused byte is left unspecified.
#pragma once

#include <cstdint>  // uint32_t

namespace tw {
namespace pixel_blend {

/// Blends `count` pixels of `source` onto `target` (both ARGB8888 words, may not overlap).
void blendRow(const uint32_t* source, uint32_t* target, int count);

/// Blends the one ARGB8888 pixel `colour` onto `count` pixels of `target`, as blendRow would a
/// row of it.
void blendColourRow(uint32_t colour, uint32_t* target, int count);

/// Blends `count` pixels of `source` onto `target` as SDL blends a copy modulated by
/// `modulation` (an ARGB8888 word: the tint's red, green and blue, the opacity as alpha).
void blendModulatedRow(const uint32_t* source, uint32_t* target, int count, uint32_t modulation);

/// Adds `count` pixels of `source` to `target` as SDL adds a copy (or a triangle) modulated by
/// `modulation`: each colour channel min(255, (s * m / 255) * a / 255 + d), where a is the
/// source's alpha times the modulation's alpha / 255; the target's alpha is kept.
void addModulatedRow(const uint32_t* source, uint32_t* target, int count, uint32_t modulation);

/// The row blends of one instruction set (the functions above call those of the best one
/// the processor has).
struct RowBlends {
    void (*row)(const uint32_t* source, uint32_t* target, int count);
    void (*colourRow)(uint32_t colour, uint32_t* target, int count);
    void (*modulatedRow)(const uint32_t* source, uint32_t* target, int count, uint32_t modulation);
    void (*addModulatedRow)(const uint32_t* source, uint32_t* target, int count, uint32_t modulation);
};
/// The blends as they run on processors without AVX2 (SSE2, else one pixel at a time), for
/// tests, which hold every form to SDL.
const RowBlends& portableBlends();

}  // namespace pixel_blend
}  // namespace tw
