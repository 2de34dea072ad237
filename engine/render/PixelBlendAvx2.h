// The row blends of PixelBlend built for AVX2, eight pixels at a time (PixelBlendAvx2.cpp is
// compiled with AVX2 enabled on x86 processors).
#pragma once

#include "engine/render/PixelBlend.h"  // RowBlends

namespace tw {
namespace pixel_blend {

/// The AVX2 blends; null where they were not built with AVX2 or the processor lacks it (asked
/// once).
const RowBlends* avx2Blends();

}  // namespace pixel_blend
}  // namespace tw
