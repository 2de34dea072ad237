// Drawing only what changed: every frame drawn over the last one's pixels, only where the
// damage is, has the bytes of the same frame drawn whole, through still frames, moves, text and
// colour changes, nodes that come and go, turns and a scrolled list, on outputs at the design's
// size, scaled and letterboxed, in a window's pixel format too, under opaque pictures too; and
// the comparison of frames' lists on its own.
#include <gtest/gtest.h>

#include <SDL.h>  // SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888

#include <cstdint>  // uint32_t
#include <cstdio>   // std::snprintf
#include <cstdlib>  // std::abs
#include <filesystem>  // std::filesystem::copy_file
#include <memory>   // std::unique_ptr
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Scene.h"                         // Scene
#include "engine/render/FrameDamage.h"                 // FrameDamage
#include "engine/render/Label.h"                       // Label
#include "engine/render/LayerColor.h"                  // LayerColor
#include "engine/render/Renderer.h"                    // Renderer::drawDamaged
#include "engine/render/Sprite.h"                      // Sprite
#include "engine/ui/ScrollView.h"                      // ScrollView
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

/// A small screen: an opaque ground, a picture stretched over it all, a see-through sprite
/// that moves, a tinted and a turned one, a label, a panel that comes and goes, a list in a clip.
struct Stage {
    explicit Stage(const std::string& fixtures) {
        scene = Scene::create();
        scene->retain();
        scene->addChild(LayerColor::create(Color4B(20, 90, 40, 255)));
        under = Sprite::create(fixtures + "spark.png");
        under->setPosition(Vec2(240, 100));
        scene->addChild(under);
        Sprite* backdrop = Sprite::create(fixtures + "quadrants.png");
        backdrop->setAnchorPoint(Vec2(0, 0));
        backdrop->setScaleX(480.f / backdrop->getContentSize().width);
        backdrop->setScaleY(160.f / backdrop->getContentSize().height);
        scene->addChild(backdrop);
        mover = Sprite::create(fixtures + "spark.png");
        mover->setPosition(Vec2(60, 200));
        scene->addChild(mover);
        tinted = Sprite::create(fixtures + "box.png");
        tinted->setPosition(Vec2(400, 60));
        scene->addChild(tinted);
        turned = Sprite::create(fixtures + "box.png");
        turned->setPosition(Vec2(300, 250));
        turned->setRotation(30.f);
        scene->addChild(turned);
        text = Label::createWithBMFont(fixtures + "fixture.fnt", "abc");
        text->setPosition(Vec2(120, 280));
        scene->addChild(text);
        list = ScrollView::create(Size(160, 90));
        list->setPosition(Vec2(280, 100));
        for (int row = 0; row < 6; ++row) {
            Label* item = Label::createWithBMFont(fixtures + "fixture.fnt", row % 2 ? "bad" : "cab");
            item->setAnchorPoint(Vec2(0, 0));
            item->setPosition(Vec2(8, 30.f * row));
            list->getContainer()->addChild(item);
        }
        list->setContentSize(Size(160, 180));
        scene->addChild(list);
        panel = LayerColor::create(Color4B(240, 240, 250, 180), 120.f, 80.f);
        panel->setPosition(Vec2(40, 40));
        panel->setVisible(false);
        scene->addChild(panel);
    }
    ~Stage() { scene->release(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Scene* scene = nullptr;
    Sprite* under = nullptr;  ///< under the opaque picture
    Sprite* mover = nullptr;
    Sprite* tinted = nullptr;
    Sprite* turned = nullptr;
    Label* text = nullptr;
    ScrollView* list = nullptr;
    LayerColor* panel = nullptr;
};

/// One frame of `stage` on `surface`; drawn whole when `whole`, else only where it changed.
void drawFrame(OffscreenSurface& surface, Stage& stage, ScalePolicy policy, bool whole) {
    Renderer& renderer = surface.renderer();
    renderer.setDesignSize(Size(480, 320), policy);
    if (whole) renderer.forgetKeptFrame();
    renderer.beginFrame(Color4B(0, 0, 40, 255));
    renderer.drawDamaged([](void* scene, Renderer& r) { static_cast<Scene*>(scene)->visit(r, AffineTransform::identity(), 255); },
                         stage.scene);
    renderer.endFrame();
}

/// "" when both surfaces hold the same bytes; else how many pixels differ, the first and the
/// largest difference of a channel.
std::string difference(const OffscreenSurface& got, const OffscreenSurface& wanted) {
    int count = 0, largest = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const Color4B a = got.readPixel(x, y), b = wanted.readPixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (d == 0) continue;
            if (count++ == 0) firstX = x, firstY = y;
            largest = std::max(largest, d);
        }
    if (count == 0) return "";
    char text[160];
    std::snprintf(text, sizeof text, "%d pixels differ, the first at (%d, %d), by up to %d", count, firstX, firstY, largest);
    return text;
}

/// A folder of its own holding the widget fixtures' pictures and font.
std::string fixtureCopy(const std::string& name) {
    const std::string dir = ::testing::TempDir() + "frame-damage-" + name + "/";
    std::filesystem::create_directories(dir);
    for (const char* file : {"quadrants.png", "spark.png", "box.png", "fixture.fnt", "fixture.png"})
        std::filesystem::copy_file(std::string(TW_FIXTURES_DIR) + "/widgets/" + file, dir + file,
                                   std::filesystem::copy_options::overwrite_existing);
    return dir;
}

struct Output {
    int width, height;
    ScalePolicy policy;
    uint32_t format = SDL_PIXELFORMAT_ARGB8888;  ///< XRGB8888 (RGB888) is a window's
};

class FrameDamageTest : public StageTest, public ::testing::WithParamInterface<Output> {};

TEST_P(FrameDamageTest, FramesDrawnWhereTheyChangedEqualFramesDrawnWhole) {
    const Output output = GetParam();
    // The same screen twice: one drawn only where it changes, one drawn whole every frame. Each
    // has pictures and a font of its own (a copy of the files): a picture serves one renderer
    // at a time, and the first copies of a scaled one are made otherwise than the later ones.
    const std::string name =
        std::to_string(output.width) + "x" + std::to_string(output.height) + "-" + std::to_string(output.format);
    Stage damaged(fixtureCopy(name + "-kept")), whole(fixtureCopy(name + "-full"));
    auto kept = OffscreenSurface::create(output.width, output.height, output.format);
    auto full = OffscreenSurface::create(output.width, output.height, output.format);
    ASSERT_TRUE(kept && full);

    struct Change {
        const char* what;
        void (*apply)(Stage&);
        bool small;  // drawn again over a small part of the output only
    };
    const Change changes[] = {
        {"nothing", [](Stage&) {}, true},
        {"a sprite moves", [](Stage& s) { s.mover->setPosition(s.mover->getPosition() + Vec2(7, -3)); }, true},
        {"a sprite moves under an opaque picture, out of it",
         [](Stage& s) { s.under->setPosition(s.under->getPosition() + Vec2(9, 52)); }, true},
        {"a label's text changes", [](Stage& s) { s.text->setString("abd"); }, true},
        {"a label grows", [](Stage& s) { s.text->setString("abcabc cab"); }, true},
        {"a panel appears", [](Stage& s) { s.panel->setVisible(true); }, true},
        {"the panel goes", [](Stage& s) { s.panel->setVisible(false); }, true},
        {"a tint changes", [](Stage& s) { s.tinted->setColor(Color3B(255, 80, 80)); }, true},
        {"a sprite fades", [](Stage& s) { s.tinted->setOpacity(120); }, true},
        {"a turned sprite turns", [](Stage& s) { s.turned->setRotation(s.turned->getRotation() + 15.f); }, true},
        {"the list scrolls", [](Stage& s) { s.list->setContentOffset(s.list->getContentOffset() + Vec2(0, -13.5f)); }, true},
        {"a sprite leaves the output", [](Stage& s) { s.mover->setPosition(Vec2(-200, 200)); }, true},
        {"the ground behind everything changes", [](Stage& s) {
             static_cast<LayerColor*>(s.scene->getChildren()[0])->setColor(Color3B(90, 20, 20)); }, false},
    };
    int frame = 0;
    for (const Change& change : changes) {
        change.apply(damaged);
        change.apply(whole);
        // The frame of the change, and the still ones after it.
        for (int i = 0; i < 5; ++i, ++frame) {
            drawFrame(*kept, damaged, output.policy, false);
            drawFrame(*full, whole, output.policy, true);
            EXPECT_EQ(difference(*kept, *full), "") << change.what << ", frame " << i << " after it";
            if (frame < 2 || i > 0 || !change.small) continue;  // the first frames are drawn whole
            EXPECT_TRUE(kept->renderer().drewDamageOnlyLastFrame()) << change.what << ": drawn whole";
            EXPECT_LT(kept->renderer().pixelsDrawnLastFrame(), long(output.width) * output.height / 2) << change.what;
        }
        EXPECT_EQ(kept->renderer().pixelsDrawnLastFrame(), 0) << change.what << ": a still frame is drawn again";
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, FrameDamageTest,
                         ::testing::Values(Output{480, 320, ScalePolicy::StretchToFill},
                                           Output{360, 240, ScalePolicy::StretchToFill},
                                           Output{400, 320, ScalePolicy::Letterbox},
                                           Output{960, 640, ScalePolicy::StretchToFill},
                                           Output{480, 320, ScalePolicy::StretchToFill, SDL_PIXELFORMAT_RGB888},
                                           Output{360, 240, ScalePolicy::StretchToFill, SDL_PIXELFORMAT_RGB888}));

TEST_F(StageTest, AFrameAfterAnythingThatChangesEveryPixelIsDrawnWhole) {
    const std::string fixtures = std::string(TW_FIXTURES_DIR) + "/widgets/";
    Stage stage(fixtures);
    auto surface = OffscreenSurface::create(240, 160);
    ASSERT_TRUE(surface);
    Renderer& renderer = surface->renderer();
    auto frameWith = [&](ScalePolicy policy, Color4B clear) {
        renderer.setDesignSize(Size(480, 320), policy);
        renderer.beginFrame(clear);
        renderer.drawDamaged([](void* s, Renderer& r) { static_cast<Scene*>(s)->visit(r, AffineTransform::identity(), 255); },
                             stage.scene);
        renderer.endFrame();
    };
    const Color4B black(0, 0, 0, 255);
    for (int i = 0; i < 5; ++i) frameWith(ScalePolicy::StretchToFill, black);
    ASSERT_EQ(renderer.pixelsDrawnLastFrame(), 0) << "a still frame is drawn again";
    struct Case {
        const char* what;
        void (*apply)(Renderer&, ScalePolicy*, Color4B*);
    };
    const Case cases[] = {
        {"another clear colour", [](Renderer&, ScalePolicy*, Color4B* c) { *c = Color4B(9, 9, 9, 255); }},
        {"another fit", [](Renderer&, ScalePolicy* p, Color4B*) { *p = ScalePolicy::Letterbox; }},
        {"the kept pixels forgotten", [](Renderer& r, ScalePolicy*, Color4B*) { r.forgetKeptFrame(); }},
        {"a primitive drawn outside the scene's visit", [](Renderer& r, ScalePolicy*, Color4B*) {
             r.beginFrame();
             r.drawColoredQuad(Rect(0, 0, 10, 10), AffineTransform::identity(), Color4B(255, 0, 0, 255));
             r.endFrame();
         }},
    };
    ScalePolicy policy = ScalePolicy::StretchToFill;
    Color4B clear = black;
    for (const Case& c : cases) {
        c.apply(renderer, &policy, &clear);
        frameWith(policy, clear);
        EXPECT_FALSE(renderer.drewDamageOnlyLastFrame()) << c.what;
        EXPECT_EQ(renderer.pixelsDrawnLastFrame(), 240L * 160) << c.what;
        for (int i = 0; i < 4; ++i) frameWith(policy, clear);
        EXPECT_EQ(renderer.pixelsDrawnLastFrame(), 0) << c.what << ", still frames after it";
    }
}

// ---- The comparison of two frames' lists ------------------------------------------------------

using Box = FrameDamage::Box;

struct Entry {
    Box bounds;
    uint64_t fingerprint;
    Box opaque = {};
};

/// The damage of `now` after `last`, as drawn.
std::vector<Box> damageOf(const std::vector<Entry>& last, const std::vector<Entry>& now, bool* whole) {
    FrameDamage damage;
    const Box output{0, 0, 1000, 1000};
    damage.beginFrame(1, output);
    for (const Entry& e : last) damage.record(e.bounds, e.opaque, e.fingerprint);
    damage.finish();
    damage.beginFrame(1, output);
    for (const Entry& e : now) damage.record(e.bounds, e.opaque, e.fingerprint);
    *whole = damage.finish();
    return std::vector<Box>(damage.rects(), damage.rects() + damage.rectCount());
}

/// Whether the rectangles of `rects` hold every pixel of `box`.
bool covered(const std::vector<Box>& rects, const Box& box) {
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            bool in = false;
            for (const Box& r : rects) in = in || (r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1);
            if (!in) return false;
        }
    return true;
}

long areaOf(const std::vector<Box>& rects) {
    long area = 0;
    for (const Box& r : rects) area += r.area();
    return area;
}

TEST(FrameDamageListsTest, TheDamageHoldsWhatChangedBeforeAndAfterAndLittleElse) {
    const Box ground{0, 0, 1000, 1000}, a{10, 10, 60, 60}, aMoved{30, 20, 80, 70}, b{800, 800, 850, 850};
    const Box c{500, 100, 540, 140}, panel{0, 0, 400, 400}, panelCore{5, 5, 395, 395};
    struct Case {
        const char* what;
        std::vector<Entry> last, now;
        std::vector<Box> inside;  // must be drawn again
        long most;                // of the damage's area
    };
    const Case cases[] = {
        {"nothing changed", {{ground, 1}, {a, 2}, {b, 3}}, {{ground, 1}, {a, 2}, {b, 3}}, {}, 0},
        {"a moves", {{ground, 1}, {a, 2}, {b, 3}}, {{ground, 1}, {aMoved, 2}, {b, 3}}, {a, aMoved}, 70L * 60},
        {"a changes in place", {{ground, 1}, {a, 2}, {b, 3}}, {{ground, 1}, {a, 9}, {b, 3}}, {a}, 50L * 50},
        {"c appears between", {{ground, 1}, {a, 2}, {b, 3}}, {{ground, 1}, {a, 2}, {c, 4}, {b, 3}}, {c}, 40L * 40},
        {"a goes", {{ground, 1}, {a, 2}, {b, 3}}, {{ground, 1}, {b, 3}}, {a}, 50L * 50},
        {"a and b swap their order", {{ground, 1}, {a, 2}, {aMoved, 3}}, {{ground, 1}, {aMoved, 3}, {a, 2}},
         {a, aMoved}, 70L * 60},
        {"far corners change", {{ground, 1}, {a, 2}, {c, 4}, {b, 3}}, {{ground, 1}, {a, 5}, {c, 4}, {b, 6}}, {a, b},
         2 * 50L * 50},
        {"a moves under an opaque panel", {{ground, 1}, {a, 2}, {panel, 3, panelCore}},
         {{ground, 1}, {aMoved, 2}, {panel, 3, panelCore}}, {}, 60L * 15},
        {"c appears under an opaque picture", {{ground, 1}, {Box{400, 0, 800, 400}, 3, Box{400, 0, 800, 400}}},
         {{ground, 1}, {c, 4}, {Box{400, 0, 800, 400}, 3, Box{400, 0, 800, 400}}}, {}, 0},
        {"the ground under a panel changes", {{ground, 1, ground}, {panel, 3, panelCore}},
         {{ground, 7, ground}, {panel, 3, panelCore}}, {Box{400, 0, 1000, 1000}}, 1000L * 1000 - 390L * 390},
        {"an opaque ground does not hide what is drawn over it", {{ground, 1, ground}, {a, 2}},
         {{ground, 1, ground}, {aMoved, 2}}, {a, aMoved}, 70L * 60},
        {"a changed panel hides nothing", {{ground, 1}, {a, 2}, {panel, 3, panelCore}},
         {{ground, 1}, {aMoved, 2}, {panel, 8, panelCore}}, {panel}, 400L * 400},
    };
    for (const Case& c : cases) {
        bool whole = true;
        const std::vector<Box> rects = damageOf(c.last, c.now, &whole);
        if (c.most > 550000) {
            EXPECT_TRUE(whole) << c.what << ": most of the output is drawn as one frame";
            continue;
        }
        EXPECT_FALSE(whole) << c.what;
        for (const Box& box : c.inside) EXPECT_TRUE(covered(rects, box)) << c.what << ": a changed box is not drawn";
        EXPECT_LE(areaOf(rects), c.most) << c.what;
        EXPECT_LE(rects.size(), size_t(FrameDamage::kMaxRects)) << c.what;
    }
    bool whole = false;
    damageOf({{ground, 1}, {a, 2}}, {{ground, 7}, {a, 2}}, &whole);
    EXPECT_TRUE(whole) << "the whole ground changed, and is drawn as one frame";
}

}  // namespace
}  // namespace tw
