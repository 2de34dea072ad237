// PixelBlend against SDL's own blended (and added) 1:1 blit, the one the software renderer copies
// with: the same bytes for every kind of pixel, plain and modulated, onto targets with and
// without alpha, at row lengths that leave a tail after the groups of four and of eight.
#include <gtest/gtest.h>

#include <SDL.h>  // SDL_CreateRGBSurfaceWithFormat, SDL_BlitSurface

#include <cstdint>  // uint32_t
#include <vector>   // std::vector

#include "engine/render/PixelBlend.h"  // pixel_blend::blendRow, blendColourRow

namespace tw {
namespace {

/// Pseudo-random ARGB8888 words in runs of 1 to 12 of one kind: clear, opaque (padding and the
/// body of art, which the blends pass over or store whole) or any alpha.
std::vector<uint32_t> randomPixels(int count, uint32_t seed) {
    std::vector<uint32_t> pixels(count);
    uint32_t kind = 0;
    int left = 0;
    for (uint32_t& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        if (left-- == 0) {
            kind = (seed >> 5) % 3;
            left = int(seed >> 9) % 12;
        }
        p = seed;
        if (kind == 0) p &= 0x00FFFFFFu;
        if (kind == 1) p |= 0xFF000000u;
    }
    return pixels;
}

/// What SDL's blit gives for `source` blended (or added) onto `target` (one row), on a target
/// of `format`, with the colour and alpha modulation `modulation` (ARGB8888: the alpha is the
/// opacity).
std::vector<uint32_t> sdlBlend(const std::vector<uint32_t>& source, std::vector<uint32_t> target, uint32_t format,
                               uint32_t modulation = 0xFFFFFFFFu, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
    const int n = static_cast<int>(source.size());
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(source.data()), n, 1, 32, n * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(target.data(), n, 1, 32, n * 4, format);
    EXPECT_TRUE(from && to) << SDL_GetError();
    if (!from || !to) return {};
    SDL_SetSurfaceBlendMode(from, blend);
    SDL_SetSurfaceColorMod(from, modulation >> 16 & 0xFF, modulation >> 8 & 0xFF, modulation & 0xFF);
    SDL_SetSurfaceAlphaMod(from, modulation >> 24);
    SDL_BlitSurface(from, nullptr, to, nullptr);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return target;
}

::testing::AssertionResult sameWords(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want,
                                     const std::vector<uint32_t>& source, uint32_t mask) {
    for (size_t i = 0; i < want.size(); ++i)
        if ((got[i] & mask) != (want[i] & mask))
            return ::testing::AssertionFailure() << std::hex << "pixel " << std::dec << i << std::hex << ": source "
                                                 << source[i] << ", got " << got[i] << ", SDL gives " << want[i];
    return ::testing::AssertionSuccess();
}

/// The blends in each form they take: as called (AVX2 where the processor has it) and as on
/// processors without AVX2.
const struct {
    const char* name;
    pixel_blend::RowBlends blends;
} kForms[] = {
    {"best", {pixel_blend::blendRow, pixel_blend::blendColourRow, pixel_blend::blendModulatedRow,
              pixel_blend::addModulatedRow}},
    {"portable", pixel_blend::portableBlends()},
};

TEST(PixelBlend, RowsBlendAsSdlsBlitDoes) {
    const struct {
        uint32_t format, mask;  // a target without alpha keeps whatever its unused byte holds
    } targets[] = {{SDL_PIXELFORMAT_ARGB8888, 0xFFFFFFFFu}, {SDL_PIXELFORMAT_RGB888, 0x00FFFFFFu}};
    for (const auto& form : kForms) {
        const pixel_blend::RowBlends& blends = form.blends;
        for (const auto& t : targets) {
            for (int count : {1, 3, 4, 7, 9, 64, 1001}) {
                SCOPED_TRACE(std::string(form.name) + ", " + SDL_GetPixelFormatName(t.format) + ", " +
                             std::to_string(count) + " pixels");
                const std::vector<uint32_t> source = randomPixels(count, 7u + count);
                const std::vector<uint32_t> below = randomPixels(count, 99u * count);
                std::vector<uint32_t> got = below;
                blends.row(source.data(), got.data(), count);
                EXPECT_TRUE(sameWords(got, sdlBlend(source, below, t.format), source, t.mask));
                for (uint32_t colour : {0x80FF8040u, 0x01FFFFFFu, 0xFE102030u, 0x64000000u}) {
                    const std::vector<uint32_t> fill(count, colour);
                    std::vector<uint32_t> filled = below;
                    blends.colourRow(colour, filled.data(), count);
                    EXPECT_TRUE(sameWords(filled, sdlBlend(fill, below, t.format), fill, t.mask));
                }
                // Tinted, faded, both, and down to nothing (a modulated alpha of 0). (Unmodulated,
                // SDL blends otherwise: blendRow.)
                for (uint32_t modulation : {0xE6E1FFF5u, 0xFF5AC8FFu, 0x8CFFFFFFu, 0x5A147777u, 0x01000000u}) {
                    SCOPED_TRACE("modulated by " + std::to_string(modulation));
                    std::vector<uint32_t> tinted = below;
                    blends.modulatedRow(source.data(), tinted.data(), count, modulation);
                    EXPECT_TRUE(sameWords(tinted, sdlBlend(source, below, t.format, modulation), source, t.mask));
                    std::vector<uint32_t> added = below;
                    blends.addModulatedRow(source.data(), added.data(), count, modulation);
                    EXPECT_TRUE(sameWords(added, sdlBlend(source, below, t.format, modulation, SDL_BLENDMODE_ADD), source,
                                          t.mask))
                        << "added";
                }
            }
        }
    }
}

}  // namespace
}  // namespace tw
