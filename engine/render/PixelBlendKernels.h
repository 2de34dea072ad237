// The row blends of PixelBlend written once for any width of vector register: PixelBlend.cpp
// builds them with SSE2 (four pixels a register), PixelBlendAvx2.cpp with AVX2 (eight), each
// from a Lanes type giving the few integer operations they need; the one-pixel forms serve the
// rows' tails and TriangleBlit's triangles whose corners differ in colour. Everything here has
// internal linkage: each file compiles its own copy for its own instruction set, so that no
// function built for AVX2 can stand in for one that runs on any x86-64 processor.
#pragma once

#include <cstdint>  // uint32_t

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

/// SDL's tinted or faded blend of one pixel (see PixelBlend.h).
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

/// SDL's additive blend of one pixel modulated by `m` (see PixelBlend.h).
inline uint32_t addModulated(uint32_t s, uint32_t d, uint32_t m) {
    auto channel = [](uint32_t word, int shift) { return word >> shift & 0xFF; };
    const uint32_t a = channel(s, 24) * channel(m, 24) / 255;
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t added = channel(s, shift) * channel(m, shift) / 255 * a / 255 + channel(d, shift);
        out |= (added < 255 ? added : 255) << shift;
    }
    return out;
}

// ---- Vector kernels over Lanes: a register of Lanes::kPixels ARGB8888 words ----------------
// Lanes gives: V; load, store, set1 (32-bit words); zero, set1x16 (16-bit lanes); widenLow,
// widenHigh (bytes to 16-bit lanes: the lower or upper half of each 128-bit part) and narrow
// (back, saturating); mul16, add16, shr16<n>, shr32<n>; addSaturate8 (bytes, at most 255);
// and_, or_, xor_, andNot (~a & b);
// equal32; every (whether every byte of a comparison's result is set); alphaLanes16 (each
// pixel's alpha broadcast to its four 16-bit lanes); alphaMask16 (0xFF in each alpha lane).

/// Two pixels a 128-bit part widened to 16-bit channels, blended as mix() does.
template <class L>
inline typename L::V mixWide(typename L::V s, typename L::V d) {
    const typename L::V a = L::alphaLanes16(s);
    const typename L::V sourceFactor = L::or_(a, L::alphaMask16());  // a, a, a, 255
    const typename L::V targetFactor = L::xor_(a, L::set1x16(0xFF));  // 255 - a
    return L::add16(L::template shr16<8>(L::mul16(s, sourceFactor)), L::template shr16<8>(L::mul16(d, targetFactor)));
}

template <class L>
inline typename L::V blendLanes(typename L::V s, typename L::V d) {
    const typename L::V zero = L::zero();
    const typename L::V mixed = L::narrow(mixWide<L>(L::widenLow(s), L::widenLow(d)), mixWide<L>(L::widenHigh(s), L::widenHigh(d)));
    const typename L::V alpha = L::template shr32<24>(s);
    const typename L::V clear = L::equal32(alpha, zero);
    const typename L::V opaque = L::equal32(alpha, L::set1(255));
    const typename L::V out = L::or_(L::and_(clear, d), L::andNot(clear, mixed));
    return L::or_(L::and_(opaque, s), L::andNot(opaque, out));
}

/// x / 255 rounded down, for 16-bit lanes holding 0..255 * 255.
template <class L>
inline typename L::V divide255(typename L::V x) {
    return L::template shr16<8>(L::add16(L::add16(x, L::set1x16(1)), L::template shr16<8>(x)));
}

/// Two pixels a 128-bit part widened to 16-bit channels blended as mixModulated() does; `m` is
/// the modulation widened the same way.
template <class L>
inline typename L::V mixModulatedWide(typename L::V s, typename L::V d, typename L::V m) {
    const typename L::V tinted = divide255<L>(L::mul16(s, m));
    const typename L::V a = L::alphaLanes16(tinted);  // each pixel's modulated alpha
    // a * 255 / 255 is a: the alpha lane keeps the alpha while the colours are multiplied by it.
    const typename L::V fromSource = divide255<L>(L::mul16(tinted, L::or_(a, L::alphaMask16())));
    const typename L::V fromTarget = divide255<L>(L::mul16(d, L::xor_(a, L::set1x16(0xFF))));
    return L::add16(fromSource, fromTarget);
}

/// Two pixels a 128-bit part widened to 16-bit channels: what addModulated() adds of them (the
/// colours tinted and multiplied by the faded alpha; nothing in the alpha lanes).
template <class L>
inline typename L::V addedWide(typename L::V s, typename L::V m) {
    const typename L::V tinted = divide255<L>(L::mul16(s, m));
    return divide255<L>(L::mul16(tinted, L::andNot(L::alphaMask16(), L::alphaLanes16(tinted))));
}

template <class L>
void blendRowWith(const uint32_t* source, uint32_t* target, int count) {
    int i = 0;
    for (; i + L::kPixels <= count; i += L::kPixels) {
        const typename L::V s = L::load(source + i);
        const typename L::V alpha = L::template shr32<24>(s);
        // Runs of clear pixels (most of a picture's padding and its see-through parts) are
        // skipped, and runs of opaque ones (the body of most art) stored as they are.
        if (L::every(L::equal32(alpha, L::zero()))) continue;
        if (L::every(L::equal32(alpha, L::set1(255)))) {
            L::store(target + i, s);
            continue;
        }
        L::store(target + i, blendLanes<L>(s, L::load(target + i)));
    }
    for (; i < count; ++i) target[i] = blendPixel(source[i], target[i]);
}

template <class L>
void blendColourRowWith(uint32_t colour, uint32_t* target, int count) {
    const uint32_t a = colour >> 24;
    if (a == 0) return;
    if (a == 255) {
        for (int i = 0; i < count; ++i) target[i] = colour;
        return;
    }
    int i = 0;
    const typename L::V s = L::set1(colour);
    for (; i + L::kPixels <= count; i += L::kPixels) L::store(target + i, blendLanes<L>(s, L::load(target + i)));
    for (; i < count; ++i) target[i] = mix(colour, target[i], a);
}

template <class L>
void blendModulatedRowWith(const uint32_t* source, uint32_t* target, int count, uint32_t modulation) {
    int i = 0;
    const typename L::V zero = L::zero();
    const typename L::V m = L::widenLow(L::set1(modulation));
    for (; i + L::kPixels <= count; i += L::kPixels) {
        const typename L::V s = L::load(source + i);
        // Clear pixels stay clear whatever the modulation: they leave the target as it is.
        if (L::every(L::equal32(L::template shr32<24>(s), zero))) continue;
        const typename L::V d = L::load(target + i);
        L::store(target + i, L::narrow(mixModulatedWide<L>(L::widenLow(s), L::widenLow(d), m),
                                       mixModulatedWide<L>(L::widenHigh(s), L::widenHigh(d), m)));
    }
    for (; i < count; ++i)
        if (source[i] >> 24) target[i] = mixModulated(source[i], target[i], modulation);
}

template <class L>
void addModulatedRowWith(const uint32_t* source, uint32_t* target, int count, uint32_t modulation) {
    int i = 0;
    const typename L::V zero = L::zero();
    const typename L::V m = L::widenLow(L::set1(modulation));
    for (; i + L::kPixels <= count; i += L::kPixels) {
        const typename L::V s = L::load(source + i);
        if (L::every(L::equal32(L::template shr32<24>(s), zero))) continue;  // adds nothing
        const typename L::V added = L::narrow(addedWide<L>(L::widenLow(s), m), addedWide<L>(L::widenHigh(s), m));
        L::store(target + i, L::addSaturate8(added, L::load(target + i)));
    }
    for (; i < count; ++i)
        if (source[i] >> 24) target[i] = addModulated(source[i], target[i], modulation);
}

/// Rows one pixel at a time: where no vector instructions are known.
struct ScalarRows {
    static void blendRow(const uint32_t* source, uint32_t* target, int count) {
        for (int i = 0; i < count; ++i) target[i] = blendPixel(source[i], target[i]);
    }
    static void blendColourRow(uint32_t colour, uint32_t* target, int count) {
        const uint32_t a = colour >> 24;
        for (int i = 0; a != 0 && i < count; ++i) target[i] = a == 255 ? colour : mix(colour, target[i], a);
    }
    static void blendModulatedRow(const uint32_t* source, uint32_t* target, int count, uint32_t modulation) {
        for (int i = 0; i < count; ++i)
            if (source[i] >> 24) target[i] = mixModulated(source[i], target[i], modulation);
    }
    static void addModulatedRow(const uint32_t* source, uint32_t* target, int count, uint32_t modulation) {
        for (int i = 0; i < count; ++i)
            if (source[i] >> 24) target[i] = addModulated(source[i], target[i], modulation);
    }
};

}  // namespace
}  // namespace pixel_blend
}  // namespace tw
