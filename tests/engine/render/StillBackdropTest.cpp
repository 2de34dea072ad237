// The still backdrop: a frame whose part under a marked veil comes from the kept picture has the
// same bytes as the frame drawn in full, and a change under the veil or over it shows at once.
#include <gtest/gtest.h>

#include <memory>  // std::unique_ptr
#include <vector>  // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/render/LayerColor.h"                  // LayerColor
#include "engine/render/Renderer.h"                    // Renderer::keepsBackdrop
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

constexpr int kW = 96, kH = 80;  // not the design's aspect: letterboxing shows

std::vector<uint32_t> pixelsOf(const OffscreenSurface& surface) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color4B c = surface.readPixel(x, y);
            pixels.push_back(uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    return pixels;
}

/// A run's stand-in (an opaque ground, a moving box) under a see-through veil with a panel on it.
class StillBackdropTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        scene->addChild(LayerColor::create(Color4B(20, 90, 40, 255)));
        box = LayerColor::create(Color4B(200, 120, 30, 255), 60.f, 50.f);
        box->setPosition(Vec2(100.f, 80.f));
        scene->addChild(box);
        veil = LayerColor::create(Color4B(50, 50, 50, 100));
        veil->setMarksBackdrop(true);
        scene->addChild(veil);
        panel = LayerColor::create(Color4B(240, 240, 250, 180), 200.f, 120.f);
        panel->setPosition(Vec2(140.f, 100.f));
        veil->addChild(panel);
    }

    /// One frame of the scene drawn onto `surface`.
    static std::vector<uint32_t> frame(OffscreenSurface& surface) {
        surface.renderer().setDesignSize(Size(480, 320));
        surface.renderer().beginFrame(Color4B(0, 0, 0, 255));
        Director::getInstance()->drawScene(surface.renderer());
        surface.renderer().endFrame();
        return pixelsOf(surface);
    }

    /// The scene as it stands drawn in full: on a fresh output, the mark off.
    std::vector<uint32_t> drawnInFull() {
        auto fresh = OffscreenSurface::create(kW, kH);
        veil->setMarksBackdrop(false);
        std::vector<uint32_t> pixels = frame(*fresh);
        veil->setMarksBackdrop(true);
        return pixels;
    }

public:  // the changes below reach them
    LayerColor* box = nullptr;
    LayerColor* veil = nullptr;
    LayerColor* panel = nullptr;
};

TEST_F(StillBackdropTest, KeptFramesEqualFramesDrawnInFullAndFollowEveryChange) {
    auto surface = OffscreenSurface::create(kW, kH);
    ASSERT_TRUE(surface);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frame(*surface), drawnInFull()) << "steady frame " << i;
    ASSERT_TRUE(surface->renderer().keepsBackdrop()) << "the steady picture under the veil is not kept";

    struct Change {
        const char* what;
        void (*apply)(StillBackdropTest&);
    };
    const Change changes[] = {
        {"the box under the veil moves", [](StillBackdropTest& t) { t.box->setPosition(Vec2(220.f, 60.f)); }},
        {"the box under the veil turns see-through", [](StillBackdropTest& t) { t.box->setOpacity(90); }},
        {"the veil darkens", [](StillBackdropTest& t) { t.veil->setColor(Color3B(10, 10, 10)); }},
        {"the panel over the veil moves", [](StillBackdropTest& t) { t.panel->setPosition(Vec2(20.f, 20.f)); }},
    };
    for (const Change& change : changes) {
        change.apply(*this);
        // The first frame after the change, and the frames after it once it is kept again.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(frame(*surface), drawnInFull()) << change.what << ", frame " << i;
        EXPECT_TRUE(surface->renderer().keepsBackdrop()) << change.what;
    }
}

TEST_F(StillBackdropTest, AKeptPictureIsNotCopiedOntoAnotherOutputSize) {
    auto surface = OffscreenSurface::create(kW, kH);
    ASSERT_TRUE(surface);
    for (int i = 0; i < 4; ++i) frame(*surface);
    ASSERT_TRUE(surface->renderer().keepsBackdrop());
    surface->renderer().setDesignSize(Size(480, 320), ScalePolicy::Letterbox);
    surface->renderer().beginFrame(Color4B(0, 0, 0, 255));
    Director::getInstance()->drawScene(surface->renderer());
    surface->renderer().endFrame();
    const std::vector<uint32_t> letterboxed = pixelsOf(*surface);
    auto fresh = OffscreenSurface::create(kW, kH);
    veil->setMarksBackdrop(false);
    fresh->renderer().setDesignSize(Size(480, 320), ScalePolicy::Letterbox);
    fresh->renderer().beginFrame(Color4B(0, 0, 0, 255));
    Director::getInstance()->drawScene(fresh->renderer());
    fresh->renderer().endFrame();
    EXPECT_EQ(letterboxed, pixelsOf(*fresh));
}

}  // namespace
}  // namespace tw
