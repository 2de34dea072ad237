// Pieces laid edge to edge (the cave's ceiling and floor) show no seam at the window sizes where
// players saw one (1280 x 720 and 1920 x 1080, stretched and letterboxed): across every piece
// boundary, at every scroll position, a row of pixels is the pieces' colour throughout; and
// letterboxed, nothing is drawn on the bars.
#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Ref.h"                           // RefPtr, AutoreleasePool
#include "engine/render/Renderer.h"                    // Renderer
#include "engine/render/Texture.h"                     // Texture

namespace tw {
namespace {

constexpr Color4B kRock(147, 76, 38, 255);

// A 192 x 64 sheet: a transparent frame, an opaque rock frame at x 64..127, a transparent one,
// so a sample that strays past the frame's edge would show.
RefPtr<Texture> rockSheet() {
    std::vector<uint8_t> rgba(192 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x) {
            uint8_t* p = &rgba[(y * 192 + x) * 4];
            p[0] = kRock.r; p[1] = kRock.g; p[2] = kRock.b; p[3] = 255;
        }
    return RefPtr<Texture>(Texture::createWithRGBA(192, 64, rgba.data(), "rock sheet"));
}

bool isRock(Color4B c) {
    auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return close(c.r, kRock.r) && close(c.g, kRock.g) && close(c.b, kRock.b);
}

AffineTransform at(float x, float y) { AffineTransform t; t.tx = x; t.ty = y; return t; }

TEST(Seams, EdgeToEdgePiecesShowNoSeamAtAnyScrollPosition) {
    const Size design(1024, 768);
    const Size piece(100.7f, 80.f);  // design points; boundaries fall between pixels
    const struct { int w, h; } windows[] = {{1280, 720}, {1920, 1080}};
    for (const auto& window : windows) {
        for (ScalePolicy policy : {ScalePolicy::StretchToFill, ScalePolicy::Letterbox}) {
            std::unique_ptr<OffscreenSurface> target = OffscreenSurface::create(window.w, window.h);
            ASSERT_TRUE(target);
            Renderer& r = target->renderer();
            r.setDesignSize(design, policy);
            RefPtr<Texture> sheet = rockSheet();
            const std::string where = std::to_string(window.w) + "x" + std::to_string(window.h) +
                                      (policy == ScalePolicy::Letterbox ? " letterboxed" : " stretched");
            for (int frame = 0; frame < 40; ++frame) {
                const float scroll = -37.f - 3.37f * frame;  // the first piece starts left of the picture
                r.beginFrame(Color4B(0, 0, 0, 255));
                for (int i = 0; i < 13; ++i)
                    r.drawTexturedQuad(*sheet, Rect(64, 0, 64, 64), piece, at(scroll + i * piece.width, 600.f),
                                       Color4B(255, 255, 255, 255));
                r.endFrame();
                const Viewport& v = r.viewport();
                const int row = static_cast<int>(v.toPixel(Vec2(0, 640), design.height).y);
                const int left = static_cast<int>(v.origin.x), right = left + static_cast<int>(v.size.width);
                int seams = 0, firstSeam = -1;
                for (int x = left; x < right; ++x)
                    if (!isRock(target->readPixel(x, row)) && seams++ == 0) firstSeam = x;
                EXPECT_EQ(seams, 0) << where << ", frame " << frame << ": first seam at x = " << firstSeam;
                if (left > 0) {
                    EXPECT_EQ(target->readPixel(left - 1, row).r, 0) << where << ": a piece drawn on the left bar";
                }
            }
        }
    }
    AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace tw
