// Renderer on the offscreen software target: real pixels for placement under stretch-to-fill
// scaling, flipping, rotation, tint and opacity, additive blending and the clip stack.
#include <gtest/gtest.h>

#include <algorithm>  // std::max, std::equal
#include <cmath>      // std::cos, std::sin, std::abs
#include <vector>     // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Ref.h"                           // RefPtr, AutoreleasePool
#include "engine/render/Renderer.h"                    // Renderer
#include "engine/render/Texture.h"                     // Texture

namespace tw {
namespace {

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 3) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
               << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

constexpr Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255),
    kGreen(0, 255, 0, 255), kWhite(255, 255, 255, 255);

// 8x4 pixels: left half red, right half blue.
RefPtr<Texture> halfRedHalfBlue() {
    std::vector<uint8_t> rgba(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &rgba[(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0; p[1] = 0; p[2] = x < 4 ? 0 : 255; p[3] = 255;
        }
    return RefPtr<Texture>(Texture::createWithRGBA(8, 4, rgba.data(), "halves"));
}

AffineTransform translate(float x, float y) { AffineTransform t; t.tx = x; t.ty = y; return t; }

// Design 100x100 on a 200x100 output: x is stretched twice, y kept. Design (x, y) lands on
// pixel (2x, 100 - y).
class RendererPixels : public ::testing::Test {
protected:
    void SetUp() override {
        target = OffscreenSurface::create(200, 100);
        ASSERT_TRUE(target);
        target->renderer().setDesignSize({100, 100});
        texture = halfRedHalfBlue();
        ASSERT_TRUE(texture);
    }
    void TearDown() override { AutoreleasePool::instance().drain(); }
    Color4B at(float designX, float designY) {
        return target->readPixel(int(designX * 2), int(100 - designY));
    }
    std::unique_ptr<OffscreenSurface> target;
    RefPtr<Texture> texture;
};

TEST_F(RendererPixels, QuadLandsStretchedAndFlipsAndTints) {
    Renderer& r = target->renderer();
    r.beginFrame(kBlack);
    // 40x20 points at (10, 10): red on the left 20 points, blue on the right.
    r.drawTexturedQuad(*texture, Rect(0, 0, 8, 4), {40, 20}, translate(10, 10), kWhite);
    // Same picture mirrored at (10, 60).
    r.drawTexturedQuad(*texture, Rect(0, 0, 8, 4), {40, 20}, translate(10, 60), kWhite, true);
    r.endFrame();
    EXPECT_TRUE(near(at(15, 20), kRed));
    EXPECT_TRUE(near(at(45, 20), kBlue));
    EXPECT_TRUE(near(at(5, 20), kBlack)) << "left of the quad";
    EXPECT_TRUE(near(at(55, 20), kBlack)) << "right of the quad";
    EXPECT_TRUE(near(at(15, 35), kBlack)) << "above the quad";
    EXPECT_TRUE(near(at(15, 70), kBlue)) << "flipped: blue on the left";
    EXPECT_TRUE(near(at(45, 70), kRed)) << "flipped: red on the right";
    EXPECT_EQ(r.drawCallsLastFrame(), 1) << "same texture and blend: one batch";
}

TEST_F(RendererPixels, RotationOpacityTintAndAdditive) {
    Renderer& r = target->renderer();
    r.beginFrame(kBlack);
    // Rotated 90 degrees clockwise about its lower-left corner at (60, 50): node +x points
    // down the screen, so red (node x 0..20) lies at y 50..30 and blue at y 30..10.
    const float radians = 90.f * 3.14159265f / 180.f;
    AffineTransform rotate;
    rotate.a = std::cos(radians); rotate.b = -std::sin(radians);
    rotate.c = std::sin(radians); rotate.d = std::cos(radians);
    rotate.tx = 60; rotate.ty = 50;
    r.drawTexturedQuad(*texture, Rect(0, 0, 8, 4), {40, 20}, rotate, kWhite);
    // Half-transparent green tint over the black background (top left corner).
    r.drawColoredQuad(Rect(0, 0, 20, 20), translate(0, 80), Color4B(0, 255, 0, 128));
    // Red picture tinted green: red × green = black.
    r.drawTexturedQuad(*texture, Rect(0, 0, 4, 4), {10, 10}, translate(30, 85), kGreen);
    // Additive blue over a solid red square: magenta.
    r.drawColoredQuad(Rect(0, 0, 10, 10), translate(85, 85), kRed);
    const Vertex tri[3] = {{80, 80, 0, 0, 255, 255}, {100, 80, 0, 0, 255, 255}, {90, 100, 0, 0, 255, 255}};
    const int indices[3] = {0, 1, 2};
    r.drawTriangles(nullptr, tri, 3, indices, 3, BlendMode::Additive);
    r.endFrame();
    EXPECT_TRUE(near(at(70, 40), kRed)) << "rotated: red near the pivot";
    EXPECT_TRUE(near(at(70, 20), kBlue)) << "rotated: blue further down";
    EXPECT_TRUE(near(at(70, 55), kBlack)) << "nothing above the pivot";
    EXPECT_TRUE(near(at(10, 90), Color4B(0, 128, 0, 255), 4)) << "half opacity";
    EXPECT_TRUE(near(at(35, 90), kBlack)) << "red tinted green";
    EXPECT_TRUE(near(at(90, 87), Color4B(255, 0, 255, 255))) << "additive";
}

// A picture exactly the size of the output, unscaled at the origin (a full-screen background):
// SDL's software geometry path crashed on this one.
TEST(RendererFullScreen, PictureTheSizeOfTheOutputAtTheOrigin) {
    auto target = OffscreenSurface::create(1024, 768);
    ASSERT_TRUE(target);
    std::vector<uint8_t> rgba(1024 * 768 * 4, 200);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    RefPtr<Texture> picture(Texture::createWithRGBA(1024, 768, rgba.data(), "background"));
    Renderer& r = target->renderer();
    r.beginFrame(kBlack);
    r.drawTexturedQuad(*picture, Rect(0, 0, 1024, 768), {1024, 768}, AffineTransform::identity(), kWhite);
    r.drawTexturedQuad(*picture, Rect(0, 0, 1024, 768), {1024, 768}, AffineTransform::identity(), kWhite, true, true);
    r.endFrame();
    EXPECT_TRUE(near(target->readPixel(0, 0), Color4B(200, 200, 200, 255)));
    EXPECT_TRUE(near(target->readPixel(1023, 767), Color4B(200, 200, 200, 255)));
    AutoreleasePool::instance().drain();
}

// Straight solid rectangles are filled directly: they must cover the same whole pixels as their
// triangles did (those whose centres lie inside), keep their place between batched pictures,
// and a turned one still goes through the triangles.
TEST_F(RendererPixels, SolidRectanglesCoverWholePixelsInDrawingOrder) {
    Renderer& r = target->renderer();
    r.beginFrame(kBlack);
    // x 10.3..20.2 points -> pixels 20.6..40.4 -> columns 21..39; y 10.4..20.6 -> rows 79..89.
    r.drawColoredQuad(Rect(10.3f, 10.4f, 9.9f, 10.2f), AffineTransform::identity(), kGreen);
    // Picture, then a rectangle over its right part, then the picture again over the rectangle's top.
    r.drawTexturedQuad(*texture, Rect(0, 0, 8, 4), {40, 20}, translate(50, 50), kWhite);
    r.drawColoredQuad(Rect(70, 50, 20, 20), AffineTransform::identity(), kGreen);
    r.drawTexturedQuad(*texture, Rect(0, 0, 4, 4), {20, 10}, translate(70, 60), kWhite);
    // A square turned by 45 degrees about its centre (50, 20).
    AffineTransform turn;
    turn.a = turn.d = 0.70710678f; turn.b = -0.70710678f; turn.c = 0.70710678f;
    turn.tx = 50.f - 7.0710678f; turn.ty = 20.f;
    r.drawColoredQuad(Rect(0, 0, 10, 10), turn, kRed);
    r.endFrame();
    const struct { int x, y; Color4B want; const char* what; } cases[] = {
        {20, 84, kBlack, "column left of 20.6"}, {21, 84, kGreen, "first column"},
        {39, 84, kGreen, "last column"},         {40, 84, kBlack, "column right of 40.4"},
        {30, 78, kBlack, "row above 79.4"},      {30, 79, kGreen, "first row"},
        {30, 89, kGreen, "last row"},            {30, 90, kBlack, "row below 89.6"},
        {110, 40, kRed, "picture left of the rectangle"}, {150, 45, kGreen, "rectangle over the picture"},
        {150, 35, kRed, "picture drawn after the rectangle"}, {100, 80, kRed, "turned square's centre"},
        {92, 74, kBlack, "outside the turned square's corner"},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(target->readPixel(c.x, c.y), c.want, 0)) << c.what;
}

// A see-through fill is copied from a band of its colour kept between frames: a fill taller
// than the band, reaching past the output, then one of another colour, and one inside a clip.
TEST_F(RendererPixels, SeeThroughFillsBlendTheirOwnColourEveryFrame) {
    Renderer& r = target->renderer();
    const Color4B halfRed(255, 0, 0, 128), halfBlue(0, 0, 255, 128);
    for (Color4B fill : {halfRed, halfBlue, halfRed}) {
        r.beginFrame(kBlack);
        r.drawColoredQuad(Rect(0, 0, 100, 100), AffineTransform::identity(), kGreen);
        r.drawColoredQuad(Rect(-20, -20, 140, 140), AffineTransform::identity(), fill);  // past every edge
        r.pushClip(Rect(0, 0, 10, 10));
        r.drawColoredQuad(Rect(0, 0, 100, 100), AffineTransform::identity(), fill);
        r.popClip();
        r.endFrame();
        const Color4B once(uint8_t(fill.r / 2), 127, uint8_t(fill.b / 2), 255);
        const Color4B twice(uint8_t(fill.r * 3 / 4), 64, uint8_t(fill.b * 3 / 4), 255);
        SCOPED_TRACE(fill.r ? "red" : "blue");
        for (int y : {0, 31, 32, 33, 60, 99}) EXPECT_TRUE(near(target->readPixel(199, y), once, 3)) << "row " << y;
        EXPECT_TRUE(near(at(5, 5), twice, 3)) << "inside the clip: blended twice";
        EXPECT_TRUE(near(at(50, 5), once, 3)) << "outside the clip: once";
    }
}

// Opaque parts of a picture are copied without blending; a part with one see-through pixel, a
// faded or a tinted copy must still blend over what lies below.
TEST_F(RendererPixels, OnlyOpaqueUntintedCopiesSkipBlending) {
    std::vector<uint8_t> rgba(8 * 4 * 4, 255);  // white, opaque...
    rgba[(1 * 8 + 6) * 4 + 3] = 0;              // ...but for one see-through pixel at (6, 1)
    RefPtr<Texture> picture(Texture::createWithRGBA(8, 4, rgba.data(), "oneHole"));
    Renderer& r = target->renderer();
    for (int frame = 0; frame < 2; ++frame) {  // the second frame reads what the first worked out
        r.beginFrame(kBlack);
        r.drawColoredQuad(Rect(0, 0, 100, 100), AffineTransform::identity(), kGreen);
        r.drawTexturedQuad(*picture, Rect(0, 0, 4, 4), {20, 20}, translate(0, 0), kWhite);  // opaque half
        r.drawTexturedQuad(*picture, Rect(4, 0, 4, 4), {20, 20}, translate(30, 0), kWhite);  // with the hole
        r.drawTexturedQuad(*picture, Rect(0, 0, 4, 4), {20, 20}, translate(60, 0), Color4B(255, 255, 255, 128));
        r.drawTexturedQuad(*picture, Rect(0, 0, 4, 4), {20, 20}, translate(60, 50), kRed);
        r.endFrame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(near(at(10, 10), kWhite)) << "opaque part";
        EXPECT_TRUE(near(at(32, 12), kWhite)) << "beside the hole";
        EXPECT_TRUE(near(at(30 + 2 * 5 + 2, 20 - 1 * 5 - 2), kGreen)) << "the hole shows what lies below";
        EXPECT_TRUE(near(at(70, 10), Color4B(128, 255, 128, 255), 4)) << "faded: blended";
        EXPECT_TRUE(near(at(70, 60), kRed)) << "tinted";
    }
}

// A faded copy is made from a faded version of the picture kept between frames: each frame must
// show the opacity asked for then (a fade), also over pixels that are see-through themselves.
TEST_F(RendererPixels, FadedCopiesShowTheOpacityOfTheirFrame) {
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    for (int i = 0; i < 16; ++i) {
        rgba[i * 4] = 255;                      // red
        rgba[i * 4 + 3] = i % 4 < 2 ? 255 : 128;  // left half opaque, right half half see-through
    }
    RefPtr<Texture> picture(Texture::createWithRGBA(4, 4, rgba.data(), "redHalves"));
    Renderer& r = target->renderer();
    for (int opacity : {128, 64, 255, 128}) {
        r.beginFrame(kBlack);
        r.drawColoredQuad(Rect(0, 0, 100, 100), AffineTransform::identity(), kGreen);
        r.drawTexturedQuad(*picture, Rect(0, 0, 4, 4), {40, 40}, translate(10, 10), Color4B(255, 255, 255, uint8_t(opacity)));
        r.endFrame();
        SCOPED_TRACE("opacity " + std::to_string(opacity));
        const int left = opacity, right = opacity * 128 / 255;
        EXPECT_TRUE(near(at(15, 30), Color4B(uint8_t(left), uint8_t(255 - left), 0, 255), 4)) << "opaque half";
        EXPECT_TRUE(near(at(45, 30), Color4B(uint8_t(right), uint8_t(255 - right), 0, 255), 4)) << "see-through half";
    }
}

// 13 x 9 pixels of varied colours and opacities, some opaque, some clear: a pixel sampled from
// the wrong place shows.
std::vector<uint8_t> noise() {
    std::vector<uint8_t> rgba(13 * 9 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 89 + i / 4 * 31);
    for (size_t i = 3; i < rgba.size(); i += 16) rgba[i] = 255;
    for (size_t i = 7; i < rgba.size(); i += 20) rgba[i] = 0;
    return rgba;
}

// Every pixel of the output, row after row.
std::vector<uint32_t> allPixels(const OffscreenSurface& surface) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const Color4B c = surface.readPixel(x, y);
            pixels.push_back(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a);
        }
    return pixels;
}

// A stretched copy is stretched by SDL at first, and copied 1:1 from a part pre-scaled to its
// size once it is asked for again: the output must look the same when that happens, at
// fractional and unequal scales, for every kind of copy. SDL's plain 1:1 blend rounds up to 2
// levels of 255 otherwise than its stretching one; a pixel sampled from the wrong place of the
// noise differs by far more.
TEST(RendererPreScaled, StretchedCopiesLookTheSameOnceTheirPartsArePreScaled) {
    const std::vector<uint8_t> rgba = noise();
    const struct Case {
        const char* name;
        Color4B color;
        BlendMode blend;
        bool flipX;
        Rect pixels;
    } cases[] = {
        {"blended", kWhite, BlendMode::Alpha, false, Rect(0, 0, 13, 9)},
        {"faded", Color4B(255, 255, 255, 140), BlendMode::Alpha, false, Rect(0, 0, 13, 9)},
        {"tinted", Color4B(90, 200, 255, 255), BlendMode::Alpha, false, Rect(0, 0, 13, 9)},
        {"additive", Color4B(255, 255, 255, 200), BlendMode::Additive, false, Rect(0, 0, 13, 9)},
        {"mirrored part of a sheet", kWhite, BlendMode::Alpha, true, Rect(3, 2, 7, 6)},
    };
    // Output sizes for a 100 x 100 design: fractional unequal scales, and twice the size, where
    // pictures are uploaded twice as large and a sprite larger than its frame still stretches.
    const int outputs[][2] = {{187, 113}, {192, 108}, {200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> picture(Texture::createWithRGBA(13, 9, rgba.data(), "noise"));
        for (const auto& output : outputs) {
            SCOPED_TRACE(std::to_string(output[0]) + "x" + std::to_string(output[1]));
            auto sized = OffscreenSurface::create(output[0], output[1]);
            ASSERT_TRUE(sized);
            Renderer& s = sized->renderer();
            s.setDesignSize({100, 100});
            std::vector<uint32_t> first;
            for (int frame = 0; frame < 4; ++frame) {
                s.beginFrame(kBlack);
                s.drawColoredQuad(Rect(0, 0, 50, 100), AffineTransform::identity(), Color4B(40, 160, 90, 255));
                s.drawTexturedQuad(*picture, c.pixels, {61.3f, 47.9f}, translate(7.4f, 21.1f), c.color, c.flipX, false,
                                   c.blend);
                s.endFrame();
                if (frame == 0) first = allPixels(*sized);
                else {
                    const std::vector<uint32_t> now = allPixels(*sized);
                    int most = 0;
                    for (size_t i = 0; i < now.size(); ++i)
                        for (int shift = 8; shift < 32; shift += 8)
                            most = std::max(most, std::abs(int(now[i] >> shift & 0xFF) - int(first[i] >> shift & 0xFF)));
                    EXPECT_LE(most, 2) << "frame " << frame << ": levels of 255 off the first frame's";
                }
            }
            EXPECT_GT(Texture::scaledPartBytes(), 0u) << "the copy was pre-scaled";
        }
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Texture::scaledPartBytes(), 0u) << "freed with their textures";
}

// A sprite reaching over the output's top edge is pre-scaled only in the rows on the output,
// sampled as the whole sprite is: output A shows exactly the lower half of output B, which is
// twice as tall at the same scale and shows the whole sprite.
TEST(RendererPreScaled, ASpriteOverTheEdgeKeepsOnlyItsRowsOnTheOutput) {
    const std::vector<uint8_t> rgba = noise();
    RefPtr<Texture> picture(Texture::createWithRGBA(13, 9, rgba.data(), "noise"));
    std::vector<uint32_t> pixels[2];
    size_t held[2] = {0, 0};
    for (int tall = 0; tall < 2; ++tall) {
        auto target = OffscreenSurface::create(187, tall ? 226 : 113);
        ASSERT_TRUE(target);
        Renderer& r = target->renderer();
        r.setDesignSize({100, tall ? 200.f : 100.f});
        for (int frame = 0; frame < 3; ++frame) {
            r.beginFrame(kBlack);
            r.drawColoredQuad(Rect(0, 0, 50, 200), AffineTransform::identity(), Color4B(40, 160, 90, 255));
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {61.3f, 47.9f}, translate(7.4f, 80.3f), kWhite);
            r.endFrame();
        }
        pixels[tall] = allPixels(*target);
        held[tall] = Texture::scaledPartBytes();
    }
    ASSERT_EQ(pixels[1].size(), 2 * pixels[0].size());
    EXPECT_TRUE(std::equal(pixels[0].begin(), pixels[0].end(), pixels[1].begin() + pixels[0].size()))
        << "the rows on the output differ from the whole sprite's";
    EXPECT_GT(held[0], 0u);
    EXPECT_LT(held[0], held[1] / 2) << "only the rows on the output are kept";
    picture.reset();
    AutoreleasePool::instance().drain();
}

// Blended 1:1 copies (plain, tinted, faded, both) and see-through fills are blended in the
// offscreen surface directly: the same bytes as SDL's own copies and fills give, in drawing
// order with what SDL draws, within the clip stack, letterboxed, and cut at the output's edges.
TEST(RendererDirectBlends, GiveTheBytesOfSdlsOwnCopiesAndFills) {
    const std::vector<uint8_t> rgba = noise();
    RefPtr<Texture> picture(Texture::createWithRGBA(13, 9, rgba.data(), "noise"));
    std::vector<uint32_t> pixels[2];
    for (int direct = 0; direct < 2; ++direct) {
        auto target = OffscreenSurface::create(120, 90);
        ASSERT_TRUE(target);
        Renderer& r = target->renderer();
        if (!direct) r.setSoftwareTarget(nullptr);  // every blend through SDL
        r.setDesignSize({100, 100}, ScalePolicy::Letterbox);
        for (int frame = 0; frame < 3; ++frame) {
            r.beginFrame(Color4B(10, 20, 30, 255));
            r.drawColoredQuad(Rect(0, 0, 100, 100), AffineTransform::identity(), Color4B(200, 120, 40, 255));
            r.drawColoredQuad(Rect(10, 10, 50, 95), AffineTransform::identity(), Color4B(0, 80, 255, 120));
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {13 / 0.9f, 9 / 0.9f}, translate(-5, 95), kWhite);
            r.pushClip(Rect(20, 20, 40, 30));
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {13 / 0.9f, 9 / 0.9f}, translate(15, 40), kWhite);
            r.drawColoredQuad(Rect(0, 0, 100, 30), AffineTransform::identity(), Color4B(255, 255, 255, 77));
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {13 / 0.9f, 9 / 0.9f}, translate(50, 45),
                               Color4B(225, 255, 245, 230));
            r.popClip();
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {13 / 0.9f, 9 / 0.9f}, translate(30, 5),
                               Color4B(90, 200, 255, 255));
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {13 / 0.9f, 9 / 0.9f}, translate(92, 20),
                               Color4B(255, 255, 255, 140));
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {13 / 0.9f, 9 / 0.9f}, translate(70, 75),
                               Color4B(20, 119, 119, 90));
            r.drawColoredQuad(Rect(50, 50, 30, 30), AffineTransform::identity(), kGreen);
            r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {13 / 0.9f, 9 / 0.9f}, translate(60, 60), kWhite);
            r.endFrame();
        }
        pixels[direct] = allPixels(*target);
    }
    ASSERT_EQ(pixels[0].size(), pixels[1].size());
    int differing = 0;
    for (size_t i = 0; i < pixels[0].size(); ++i) differing += pixels[0][i] != pixels[1][i];
    EXPECT_EQ(differing, 0) << "pixels differ from SDL's own blends";
    picture.reset();
    AutoreleasePool::instance().drain();
}

// Textured triangles that are not halves of straight rectangles (turned pictures, particles) are
// drawn into the offscreen surface directly: the same bytes as SDL's own triangles, blended and
// additive, tinted, faded and with corners of different colours, turned every which way, small
// and large, cut by the clip and by the output's edges, on a picture uploaded at a whole scale.
TEST(RendererDirectTriangles, GiveTheBytesOfSdlsOwnTriangles) {
    const std::vector<uint8_t> rgba = noise();
    RefPtr<Texture> picture(Texture::createWithRGBA(13, 9, rgba.data(), "noise"));
    struct Output {
        int w, h;
    };
    for (Output output : {Output{120, 90}, Output{200, 200}}) {
        SCOPED_TRACE(std::to_string(output.w) + "x" + std::to_string(output.h));
        std::vector<uint32_t> pixels[2];
        for (int direct = 0; direct < 2; ++direct) {
            auto target = OffscreenSurface::create(output.w, output.h);
            ASSERT_TRUE(target);
            Renderer& r = target->renderer();
            if (!direct) r.setSoftwareTarget(nullptr);  // every triangle through SDL
            r.setDesignSize({100, 100});
            r.beginFrame(Color4B(10, 20, 30, 255));
            r.drawColoredQuad(Rect(0, 0, 60, 100), AffineTransform::identity(), Color4B(200, 120, 40, 255));
            const struct {
                float degrees, x, y, w, h;
                Color4B color;
                BlendMode blend;
            } quads[] = {
                {17.f, 20, 20, 40, 30, kWhite, BlendMode::Alpha},
                {-63.f, 70, 50, 25, 60, Color4B(225, 255, 245, 230), BlendMode::Alpha},
                {135.f, 50, 80, 6, 4, Color4B(255, 200, 90, 255), BlendMode::Additive},
                {200.f, 5, 95, 30, 30, Color4B(255, 255, 255, 90), BlendMode::Additive},
                {1.f, 90, 10, 30, 20, kWhite, BlendMode::Alpha},  // over the right and bottom edges
                {90.f, 40, 40, 20, 10, kWhite, BlendMode::Alpha},  // a quarter turn
            };
            for (const auto& q : quads) {
                const float radians = q.degrees * 3.14159265f / 180.f;
                AffineTransform turn;
                turn.a = std::cos(radians); turn.b = -std::sin(radians);
                turn.c = std::sin(radians); turn.d = std::cos(radians);
                turn.tx = q.x; turn.ty = q.y;
                r.drawTexturedQuad(*picture, Rect(0, 0, 13, 9), {q.w, q.h}, turn, q.color, false, false, q.blend);
            }
            r.pushClip(Rect(10, 10, 50, 40));
            const Vertex fan[4] = {{5, 5, 255, 0, 0, 255, 0.f, 0.f}, {70, 12, 0, 255, 0, 200, 1.f, 0.f},
                                   {55, 60, 0, 0, 255, 120, 1.f, 1.f}, {12, 48, 255, 255, 255, 255, 0.f, 1.f}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            r.drawTriangles(picture.get(), fan, 4, indices, 6);
            r.popClip();
            // One batch mixing triangles drawn directly with those left to SDL (which may pair
            // them into rectangles): a turned triangle, a straight rectangle's two halves, a lone
            // right-angled triangle, another turned one.
            const Vertex mixed[10] = {{60, 60, 255, 255, 255, 255, 0.f, 0.f},  {95, 66, 255, 255, 255, 255, 1.f, 0.f},
                                      {70, 90, 255, 255, 255, 255, 0.f, 1.f},  {62, 70, 200, 255, 90, 255, 0.f, 0.f},
                                      {82, 70, 200, 255, 90, 255, 1.f, 0.f},   {82, 84, 200, 255, 90, 255, 1.f, 1.f},
                                      {62, 84, 200, 255, 90, 255, 0.f, 1.f},   {10, 60, 255, 255, 255, 180, 0.f, 0.f},
                                      {30, 60, 255, 255, 255, 180, 1.f, 0.f},  {10, 85, 255, 255, 255, 180, 0.f, 1.f}};
            const int mixedIndices[15] = {0, 1, 2, 3, 4, 5, 3, 5, 6, 7, 8, 9, 2, 1, 5};
            r.drawTriangles(picture.get(), mixed, 10, mixedIndices, 15);
            r.endFrame();
            pixels[direct] = allPixels(*target);
        }
        ASSERT_EQ(pixels[0].size(), pixels[1].size());
        int differing = 0;
        for (size_t i = 0; i < pixels[0].size(); ++i) differing += pixels[0][i] != pixels[1][i];
        EXPECT_EQ(differing, 0) << "pixels differ from SDL's own triangles";
    }
    picture.reset();
    AutoreleasePool::instance().drain();
}

// Pre-scaled parts are made for one scale: a renderer that draws at another drops them, and
// the memory they hold stays that of the parts of the current scale.
TEST(RendererPreScaled, PartsOfAnOldScaleAreDroppedWhenTheScaleChanges) {
    std::vector<uint8_t> rgba(8 * 8 * 4, 128);
    RefPtr<Texture> picture(Texture::createWithRGBA(8, 8, rgba.data(), "grey"));
    auto target = OffscreenSurface::create(150, 150);
    ASSERT_TRUE(target);
    Renderer& r = target->renderer();
    size_t held[2] = {0, 0};
    for (int pass = 0; pass < 4; ++pass) {
        r.setDesignSize(pass % 2 == 0 ? Size(100, 100) : Size(80, 120));
        for (int frame = 0; frame < 3; ++frame) {
            r.beginFrame(kBlack);
            r.drawTexturedQuad(*picture, Rect(0, 0, 8, 8), {30, 30}, translate(10, 10), kWhite);
            r.endFrame();
        }
        const size_t bytes = Texture::scaledPartBytes();
        EXPECT_GT(bytes, 0u) << "pass " << pass;
        if (pass < 2) held[pass] = bytes;
        else EXPECT_EQ(bytes, held[pass % 2]) << "pass " << pass << ": only the current scale's part is held";
    }
    picture.reset();
    AutoreleasePool::instance().drain();
}

TEST_F(RendererPixels, ClipStackIntersectsAndRestores) {
    Renderer& r = target->renderer();
    r.beginFrame(kBlack);
    r.pushClip(Rect(0, 0, 50, 100));     // left half
    r.pushClip(Rect(25, 0, 75, 50));     // ∩ lower band from x 25: x 25..50, y 0..50
    r.drawColoredQuad(Rect(0, 0, 100, 100), AffineTransform::identity(), kGreen);
    r.popClip();
    EXPECT_EQ(r.clipDepth(), 1);
    r.pushClip(Rect(60, 60, 10, 10));    // disjoint from the outer clip: draws nothing
    r.drawColoredQuad(Rect(0, 0, 100, 100), AffineTransform::identity(), kRed);
    r.popClip();
    r.pushClip(Rect(0, 60, 20, 40));     // a picture half inside: only that half shows
    r.drawTexturedQuad(*texture, Rect(0, 0, 8, 4), {40, 20}, translate(0, 70), kWhite);
    r.popClip();
    r.popClip();
    r.drawColoredQuad(Rect(90, 90, 10, 10), AffineTransform::identity(), kBlue);  // unclipped again
    r.endFrame();
    EXPECT_TRUE(near(at(40, 25), kGreen)) << "inside both clips";
    EXPECT_TRUE(near(at(10, 25), kBlack)) << "outside the inner clip";
    EXPECT_TRUE(near(at(40, 75), kBlack)) << "outside the inner clip";
    EXPECT_TRUE(near(at(65, 65), kBlack)) << "empty intersection drew nothing";
    EXPECT_TRUE(near(at(10, 80), kRed)) << "picture inside the clip";
    EXPECT_TRUE(near(at(30, 80), kBlack)) << "picture outside the clip";
    EXPECT_TRUE(near(at(95, 95), kBlue)) << "clip removed after the last pop";
}

}  // namespace
}  // namespace tw
