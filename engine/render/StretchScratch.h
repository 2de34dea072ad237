// Scratch textures of the software renderer that hold a picture's rectangle for one stretched
// copy: the first copies of a picture shown stretched are made before its pre-scaled part is
// (Texture::uploadPart makes that on the second frame in a row), and a part of its own made
// for them would be kept, and never copied again, once the pre-scaled one is there.
#pragma once

#include <cstdint>  // uint32_t

#include "engine/render/Texture.h"  // Texture::Use

struct SDL_Texture;

namespace tw {

class Renderer;

namespace stretch_scratch {

/// Largest scratch, in bytes (4 per pixel); a larger rectangle gets no scratch.
constexpr long kBytes = long(2) << 20;
/// Scratches kept at once: one per use (blend mode, tinted or not) of the copies made from them,
/// so that SDL's blitter of each, built for that use, stays built from copy to copy. At most
/// kCount x kBytes are held.
constexpr int kCount = 3;

/// A streaming texture of `format`, at least `width` x `height` pixels, for copies used as `use`
/// on `renderer`, whose queued copies are all drawn first (its pixels may be written at once).
/// Grown, and so allocated, only when a larger rectangle than any before comes. Null when the
/// rectangle is larger than kBytes, when kCount scratches serve other uses, or when SDL fails.
/// Owned by this module until releaseFor.
SDL_Texture* take(Renderer& renderer, Texture::Use use, uint32_t format, int width, int height);

/// Frees the scratches made for the renderer with that Renderer::id (it goes).
void releaseFor(unsigned rendererId);

}  // namespace stretch_scratch
}  // namespace tw
