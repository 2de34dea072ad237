// An opaque picture copied stretched: every pixel the renderer makes is the one SDL's own
// stretched copy of the whole picture makes there, also where a clip cuts the copy at odd places
// (SDL's copy cut to a clip samples a row or a column off, which showed as seams where a frame
// was drawn again only in part).
#include <gtest/gtest.h>

#include <SDL.h>  // SDL_RenderCopy, SDL_SetTextureBlendMode

#include <cstdint>  // uint8_t
#include <memory>   // std::unique_ptr
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Ref.h"                           // RefPtr, AutoreleasePool
#include "engine/render/Renderer.h"                    // Renderer
#include "engine/render/Texture.h"                     // Texture

namespace tw {
namespace {

constexpr int kW = 61, kH = 47;                 // the output, its pixels the design's points
constexpr int kPicW = 7, kPicH = 5;             // the picture, every pixel another opaque colour
constexpr int kX = 3, kY = 9, kToW = 37, kToH = 29;  // where it is copied (output pixels, y down)

RefPtr<Texture> opaquePattern() {
    std::vector<uint8_t> rgba(kPicW * kPicH * 4);
    for (int i = 0; i < kPicW * kPicH; ++i) {
        rgba[i * 4 + 0] = uint8_t(37 * i);
        rgba[i * 4 + 1] = uint8_t(255 - 23 * i);
        rgba[i * 4 + 2] = uint8_t(91 + 11 * i);
        rgba[i * 4 + 3] = 255;
    }
    return RefPtr<Texture>(Texture::createWithRGBA(kPicW, kPicH, rgba.data(), "pattern"));
}

TEST(StretchedCopyTest, EveryPixelIsSdlsOwnStretchedCopysUnderAnyClip) {
    RefPtr<Texture> texture = opaquePattern();
    ASSERT_TRUE(texture);
    // SDL's copy of the whole picture, stretched, unblended.
    auto reference = OffscreenSurface::create(kW, kH);
    ASSERT_TRUE(reference);
    Renderer& sdlSide = reference->renderer();
    sdlSide.beginFrame(Color4B(0, 0, 0, 255));
    sdlSide.endFrame();
    SDL_Texture* upload = texture->sdlTexture(sdlSide);
    ASSERT_TRUE(upload);
    SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_NONE);
    const SDL_Rect from{0, 0, kPicW, kPicH}, to{kX, kY, kToW, kToH};
    SDL_RenderCopy(sdlSide.sdlRenderer(), upload, &from, &to);
    SDL_RenderFlush(sdlSide.sdlRenderer());

    struct Clip {
        const char* what;
        Rect rect;  // design points, y up
    };
    const Clip clips[] = {
        {"no clip", Rect(0, 0, kW, kH)},
        {"a strip along the left", Rect(0, 0, kX + 4, kH)},
        {"a strip through the middle rows", Rect(0, kH - kY - 17, kW, 5)},
        {"a small box inside", Rect(kX + 11, kH - kY - 23, 9, 7)},
        {"the bottom right corner", Rect(kX + 29, 0, kW, kH - kY - 24)},
    };
    for (const Clip& clip : clips) {
        auto drawn = OffscreenSurface::create(kW, kH);
        ASSERT_TRUE(drawn);
        Renderer& renderer = drawn->renderer();
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        renderer.pushClip(clip.rect);
        AffineTransform at;  // the picture's bottom-left corner, in design points (y up)
        at.tx = float(kX);
        at.ty = float(kH - kY - kToH);
        renderer.drawTexturedQuad(*texture, Rect(0, 0, kPicW, kPicH), Size(kToW, kToH), at, Color4B(255, 255, 255, 255));
        renderer.popClip();
        renderer.endFrame();
        const int x0 = int(clip.rect.minX()), x1 = int(clip.rect.maxX());
        const int y0 = kH - int(clip.rect.maxY()), y1 = kH - int(clip.rect.minY());
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                const Color4B got = drawn->readPixel(x, y);
                const Color4B want = inside ? reference->readPixel(x, y) : Color4B(0, 0, 0, 255);
                if (got == want) continue;
                if (wrong++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " + std::to_string(got.r) + "," +
                            std::to_string(got.g) + "," + std::to_string(got.b) + " want " + std::to_string(want.r) +
                            "," + std::to_string(want.g) + "," + std::to_string(want.b);
            }
        EXPECT_EQ(wrong, 0) << clip.what << ": the first at " << first;
    }
    AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace tw
