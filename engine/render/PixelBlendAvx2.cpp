// PixelBlendAvx2: the row blends with AVX2, eight pixels a register. The build compiles this
// file (only this one) with AVX2 enabled on x86 processors; without it there are none.
#include "engine/render/PixelBlendAvx2.h"

#if defined(__AVX2__)
#include <immintrin.h>  // AVX2
#endif

#include "engine/render/PixelBlendKernels.h"  // blendRowWith, ...

namespace tw {
namespace pixel_blend {
namespace {

#if defined(__AVX2__)
/// Eight pixels a register, each 128-bit half worked like an SSE2 register (see
/// PixelBlendKernels.h).
struct Avx2Lanes {
    using V = __m256i;
    static constexpr int kPixels = 8;
    static V load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V set1(uint32_t w) { return _mm256_set1_epi32(static_cast<int>(w)); }
    static V zero() { return _mm256_setzero_si256(); }
    static V set1x16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V widenLow(V v) { return _mm256_unpacklo_epi8(v, zero()); }
    static V widenHigh(V v) { return _mm256_unpackhi_epi8(v, zero()); }
    static V narrow(V low, V high) { return _mm256_packus_epi16(low, high); }
    static V mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V addSaturate8(V a, V b) { return _mm256_adds_epu8(a, b); }
    template <int n>
    static V shr16(V v) { return _mm256_srli_epi16(v, n); }
    template <int n>
    static V shr32(V v) { return _mm256_srli_epi32(v, n); }
    static V and_(V a, V b) { return _mm256_and_si256(a, b); }
    static V or_(V a, V b) { return _mm256_or_si256(a, b); }
    static V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
    static V andNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static bool every(V mask) { return _mm256_movemask_epi8(mask) == -1; }
    static V alphaLanes16(V v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
    static V alphaMask16() { return _mm256_set1_epi64x(0x00FF000000000000LL); }
};

const RowBlends kAvx2Blends = {blendRowWith<Avx2Lanes>, blendColourRowWith<Avx2Lanes>,
                               blendModulatedRowWith<Avx2Lanes>, addModulatedRowWith<Avx2Lanes>};

bool processorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

const RowBlends* avx2Blends() {
#if defined(__AVX2__)
    static const bool usable = processorHasAvx2();
    return usable ? &kAvx2Blends : nullptr;
#else
    return nullptr;
#endif
}

}  // namespace pixel_blend
}  // namespace tw
