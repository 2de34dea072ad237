// PixelBlend: SDL's 1:1 blends of ARGB8888 pixels, eight at a time with AVX2 where the processor
// has it (PixelBlendAvx2.cpp), else four at a time with SSE2.
#include "engine/render/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>  // SSE2
#endif

#include "engine/render/PixelBlendAvx2.h"     // avx2Blends
#include "engine/render/PixelBlendKernels.h"  // blendRowWith, ScalarRows

namespace tw {
namespace pixel_blend {
namespace {

#if defined(__SSE2__)
/// Four pixels a register (see PixelBlendKernels.h).
struct Sse2Lanes {
    using V = __m128i;
    static constexpr int kPixels = 4;
    // The unaligned load and store let a row start at any pixel, as a uint32_t pointer promises
    // only 4-byte alignment.
    static V load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V set1(uint32_t w) { return _mm_set1_epi32(static_cast<int>(w)); }
    static V zero() { return _mm_setzero_si128(); }
    static V set1x16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    // Interleaving with zero bytes turns the low two pixels into eight 16-bit lanes, in the order
    // blue, green, red, alpha for each pixel; widenHigh does the same for the upper two.
    static V widenLow(V v) { return _mm_unpacklo_epi8(v, zero()); }
    static V widenHigh(V v) { return _mm_unpackhi_epi8(v, zero()); }
    // Undoes the widening, low pair first. Lanes are read as signed and clamped to 0..255, so 300
    // becomes 255, but a lane of 0x8000 or more becomes 0.
    static V narrow(V low, V high) { return _mm_packus_epi16(low, high); }
    // Keeps the low 16 bits of each product. Two channel values fit, as 255 * 255 = 65025, but
    // only as an unsigned number, which is why shr16 shifts in zeros rather than the sign.
    static V mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V addSaturate8(V a, V b) { return _mm_adds_epu8(a, b); }
    template <int n>
    static V shr16(V v) { return _mm_srli_epi16(v, n); }
    template <int n>
    static V shr32(V v) { return _mm_srli_epi32(v, n); }
    static V and_(V a, V b) { return _mm_and_si128(a, b); }
    static V or_(V a, V b) { return _mm_or_si128(a, b); }
    static V xor_(V a, V b) { return _mm_xor_si128(a, b); }
    // The first operand is the inverted one: (~a) & b.
    static V andNot(V a, V b) { return _mm_andnot_si128(a, b); }
    static V equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    // The byte mask has 16 bits, one per byte, so 0xFFFF means all four pixels matched in full.
    static bool every(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    // Selector 0xFF picks lane 3 four times in each half, spreading each widened pixel's alpha
    // over its four lanes.
    static V alphaLanes16(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    static V alphaMask16() { return _mm_set1_epi64x(0x00FF000000000000LL); }
};

// Filled by position, so the order must follow the fields of RowBlends; swapping the last two
// would still compile, as their signatures match.
const RowBlends kPortableBlends = {blendRowWith<Sse2Lanes>, blendColourRowWith<Sse2Lanes>,
                                   blendModulatedRowWith<Sse2Lanes>, addModulatedRowWith<Sse2Lanes>};
#else
const RowBlends kPortableBlends = {ScalarRows::blendRow, ScalarRows::blendColourRow, ScalarRows::blendModulatedRow,
                                   ScalarRows::addModulatedRow};
#endif

/// The best blends the processor runs, chosen once.
const RowBlends& best() {
    // Both branches are lvalues of the same type, so the reference binds to the table itself
    // without a copy.
    static const RowBlends& chosen = avx2Blends() ? *avx2Blends() : kPortableBlends;
    return chosen;
}

}  // namespace

const RowBlends& portableBlends() { return kPortableBlends; }

void blendRow(const uint32_t* source, uint32_t* target, int count) { best().row(source, target, count); }

void blendColourRow(uint32_t colour, uint32_t* target, int count) { best().colourRow(colour, target, count); }

void blendModulatedRow(const uint32_t* source, uint32_t* target, int count, uint32_t modulation) {
    best().modulatedRow(source, target, count, modulation);
}

void addModulatedRow(const uint32_t* source, uint32_t* target, int count, uint32_t modulation) {
    best().addModulatedRow(source, target, count, modulation);
}

}  // namespace pixel_blend
}  // namespace tw
