// PixelBlend: SDL's 1:1 alpha blend of ARGB8888 pixels, with SSE2 four at a time.
#include "engine/render/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>  // SSE2
#endif

namespace tw {
namespace pixel_blend {
namespace {

/// One pixel; `a` is the source's alpha, 1..254.
inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t inv = 255 - a;
    uint32_t out = ((a * 255 >> 8) + ((d >> 24) * inv >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((s >> shift & 0xFF) * a >> 8) + ((d >> shift & 0xFF) * inv >> 8)) << shift;
    return out;
}

inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    return mix(s, d, a);
}

#if defined(__SSE2__)
/// Two pixels widened to 16-bit channels (b, g, r, a, b, g, r, a) blended as mix() does.
inline __m128i mixWide(__m128i s, __m128i d) {
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i all255 = _mm_set1_epi16(0xFF);
    __m128i a = _mm_shufflelo_epi16(s, 0xFF);
    a = _mm_shufflehi_epi16(a, 0xFF);                     // each pixel's alpha in its four lanes
    const __m128i sourceFactor = _mm_or_si128(a, alphaLanes);  // a, a, a, 255
    const __m128i targetFactor = _mm_xor_si128(a, all255);     // 255 - a
    const __m128i fromSource = _mm_srli_epi16(_mm_mullo_epi16(s, sourceFactor), 8);
    const __m128i fromTarget = _mm_srli_epi16(_mm_mullo_epi16(d, targetFactor), 8);
    return _mm_add_epi16(fromSource, fromTarget);
}

/// Four pixels.
inline __m128i blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = mixWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = mixWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    const __m128i mixed = _mm_packus_epi16(low, high);
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    __m128i out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    return out;
}
#endif

/// SDL's tinted or faded blend of one pixel (see the header).
inline uint32_t mixModulated(uint32_t s, uint32_t d, uint32_t m) {
    auto channel = [](uint32_t word, int shift) { return word >> shift & 0xFF; };
    const uint32_t a = channel(s, 24) * channel(m, 24) / 255, inv = 255 - a;
    uint32_t out = (a + channel(d, 24) * inv / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t tinted = channel(s, shift) * channel(m, shift) / 255;
        out |= (tinted * a / 255 + inv * channel(d, shift) / 255) << shift;
    }
    return out;
}

#if defined(__SSE2__)
/// x / 255 rounded down, for 16-bit lanes holding 0..255 * 255.
inline __m128i divide255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

/// Two pixels widened to 16-bit channels blended as mixModulated() does; `m` is the modulation
/// widened the same way.
inline __m128i mixModulatedWide(__m128i s, __m128i d, __m128i m) {
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i tinted = divide255(_mm_mullo_epi16(s, m));
    __m128i a = _mm_shufflelo_epi16(tinted, 0xFF);
    a = _mm_shufflehi_epi16(a, 0xFF);  // each pixel's modulated alpha in its four lanes
    // a * 255 / 255 is a: the alpha lane keeps the alpha while the colours are multiplied by it.
    const __m128i fromSource = divide255(_mm_mullo_epi16(tinted, _mm_or_si128(a, alphaLanes)));
    const __m128i fromTarget = divide255(_mm_mullo_epi16(d, _mm_xor_si128(a, _mm_set1_epi16(0xFF))));
    return _mm_add_epi16(fromSource, fromTarget);
}
#endif

}  // namespace

void blendRow(const uint32_t* source, uint32_t* target, int count) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        // Runs of clear pixels (most of a picture's padding and its see-through parts) are
        // skipped, and runs of opaque ones (the body of most art) stored as they are.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;
        auto* t = reinterpret_cast<__m128i*>(target + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
            _mm_storeu_si128(t, s);
            continue;
        }
        _mm_storeu_si128(t, blend4(s, _mm_loadu_si128(t)));
    }
#endif
    for (; i < count; ++i) target[i] = blendPixel(source[i], target[i]);
}

void blendColourRow(uint32_t colour, uint32_t* target, int count) {
    const uint32_t a = colour >> 24;
    if (a == 0) return;
    if (a == 255) {
        for (int i = 0; i < count; ++i) target[i] = colour;
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= count; i += 4) {
        auto* t = reinterpret_cast<__m128i*>(target + i);
        _mm_storeu_si128(t, blend4(s, _mm_loadu_si128(t)));
    }
#endif
    for (; i < count; ++i) target[i] = mix(colour, target[i], a);
}

void blendModulatedRow(const uint32_t* source, uint32_t* target, int count, uint32_t modulation) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(modulation)), zero);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // Clear pixels stay clear whatever the modulation: they leave the target as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
        auto* t = reinterpret_cast<__m128i*>(target + i);
        const __m128i d = _mm_loadu_si128(t);
        const __m128i low = mixModulatedWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), m);
        const __m128i high = mixModulatedWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), m);
        _mm_storeu_si128(t, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        if (source[i] >> 24) target[i] = mixModulated(source[i], target[i], modulation);
}

}  // namespace pixel_blend
}  // namespace tw
