// Textures from files: a PNG's pixels reach the software renderer's upload (decoded straight
// into it, or ahead on a worker thread) and read back unchanged at every copy scale, mirrored
// too, and outlive the renderer that held them; textures dropped while decoding ahead leave
// nothing; other image formats still load; bad files give one log line and nothing drawn,
// whether they fail at load or only when first decoded.
#include <gtest/gtest.h>

#include <SDL.h>        // SDL_CreateRGBSurfaceWithFormat, SDL_SaveBMP
#include <SDL_image.h>  // IMG_SavePNG

#include <algorithm>   // std::count
#include <filesystem>  // std::filesystem::remove
#include <fstream>     // std::ifstream
#include <iterator>    // std::istreambuf_iterator
#include <memory>      // std::unique_ptr
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Log.h"                           // Log::recentLines, clearRecent
#include "engine/core/Ref.h"                           // RefPtr, AutoreleasePool
#include "engine/render/PngFile.h"                     // kMaxPngSide
#include "engine/render/Renderer.h"                    // Renderer
#include "engine/render/Texture.h"                     // Texture
#include "tests/engine/render/SheetFixture.h"          // test::SheetFolder

namespace tw {
namespace {

// Saves a small picture to disk, loads it as a texture, draws it on offscreen targets at
// whole-number scales and compares pixels exactly. pictureAt is the single reference:
// pictureSurface writes files from it, readsThePicture checks Texture::readPixel against it, and
// Stage::showsThePicture checks the drawn output. A PNG is decoded only when its pixels are first
// needed, so the order of load, read and draw decides which path a test takes, and the last test
// damages the file between load and first use. The log is cleared before the step whose lines are
// counted.
constexpr int kWidth = 6, kHeight = 4;

// Every pixel of the test picture differs from every other; one is half transparent.
Color4B pictureAt(int x, int y) {
    const uint8_t alpha = (x == 4 && y == 1) ? 128 : 255;
    // No channel wraps: red runs 10..210, green 5..185 and blue from 250 down to 40. Red alone
    // gives the column and green the row, so a shifted or mirrored pixel cannot match by chance.
    return {uint8_t(40 * x + 10), uint8_t(60 * y + 5), uint8_t(250 - 30 * x - 20 * y), alpha};
}

// Also used to compare colours as strings, so that a failed EXPECT_EQ prints the channel values.
std::string text(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Repeats the 6 x 4 picture as often as needed, or cuts it short, so any size can be made. The
// caller owns the surface and must free it.
SDL_Surface* pictureSurface(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color4B c = pictureAt(x % kWidth, y % kHeight);
            // Rows are stepped by pitch, as SDL may pad them beyond width * 4 bytes. RGBA32 puts
            // the bytes in r, g, b, a order on any platform.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    return s;
}

// Binary mode keeps the PNG's bytes unchanged, which the cut at a byte offset in the last test
// depends on.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int logLines() {
    const std::string lines = Log::recentLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
}

// Every pixel that readPixel gives against the picture; the first difference and how many.
::testing::AssertionResult readsThePicture(Texture& texture) {
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color4B got = texture.readPixel(x, y), want = pictureAt(x, y);
            if (got == want) continue;
            if (wrong++ == 0)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + " got " + text(got) + " want " + text(want);
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, first " << first;
}

// A target `scale` times the picture's size, drawing the picture over its whole design area.
struct Stage {
    // At scale 2 the target is 12 x 8 pixels for a 6 x 4 design, so each picture pixel covers a 2
    // x 2 block. If creation fails target stays null, and callers must check it before draw.
    explicit Stage(int scale) : scale(scale), target(OffscreenSurface::create(kWidth * scale, kHeight * scale)) {
        if (target) target->renderer().setDesignSize(Size(kWidth, kHeight));
    }
    void draw(Texture& texture, bool mirrored) {
        Renderer& r = target->renderer();
        // Each draw starts from opaque black, so nothing left from an earlier draw can pass for
        // the new one.
        r.beginFrame(Color4B(0, 0, 0, 255));
        r.drawTexturedQuad(texture, Rect(0, 0, kWidth, kHeight), Size(kWidth, kHeight), AffineTransform::identity(),
                           Color4B(255, 255, 255, 255), mirrored);
        r.endFrame();
    }
    // Every output pixel against the picture's pixel it shows (opaque ones: the translucent one
    // is blended over the black).
    ::testing::AssertionResult showsThePicture(bool mirrored) const {
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kHeight * scale; ++y)
            for (int x = 0; x < kWidth * scale; ++x) {
                // Integer division maps an output block back to its picture column. At scale 2, x
                // = 3 gives column 1, or 6 - 1 - 1 = 4 when mirrored.
                const int px = mirrored ? kWidth - 1 - x / scale : x / scale;
                Color4B want = pictureAt(px, y / scale);
                if (want.a != 255) continue;
                const Color4B got = target->readPixel(x, y);
                // No tolerance here: at a whole-number scale any blending with a neighbouring
                // pixel counts as an error.
                if (got.r == want.r && got.g == want.g && got.b == want.b) continue;
                if (wrong++ == 0)
                    first = "output " + std::to_string(x) + "," + std::to_string(y) + " got " + text(got) + " want " +
                            text(want);
            }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " output pixels differ, first " << first;
    }
    bool isBlack() const {
        for (int y = 0; y < kHeight * scale; ++y)
            for (int x = 0; x < kWidth * scale; ++x)
                if (!(target->readPixel(x, y) == Color4B(0, 0, 0, 255))) return false;
        return true;
    }
    int scale;
    std::unique_ptr<OffscreenSurface> target;
};

class TextureFile : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Surface* s = pictureSurface(kWidth, kHeight);
        ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        Log::clearRecent();
    }
    void TearDown() override { AutoreleasePool::instance().drain(); }
    RefPtr<Texture> load(const std::string& path) { return RefPtr<Texture>(Texture::createWithFile(path)); }

    test::SheetFolder folder;
    // Must stay declared after folder, because members are initialised in declaration order and
    // this one calls folder.file.
    const std::string png = folder.file("picture.png");
};

TEST_F(TextureFile, SoftwareUploadsHoldTheFilesPixelsAtEveryCopyScaleAndMirrored) {
    struct Case {
        int scale;
        bool mirrored;
        bool readFirst;   // pixels read (decoded into a surface) before the first upload
        bool prefetched;  // decoding started on a worker thread at once (as a sprite does)
    };
    const Case cases[] = {{1, false, false, false}, {2, false, false, false}, {3, false, true, false},
                          {1, true, false, false},  {2, true, false, false},  {2, true, true, false},
                          {1, false, false, true},  {2, true, false, true},   {3, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("copy scale " + std::to_string(c.scale) + (c.mirrored ? ", mirrored" : "") +
                     (c.readFirst ? ", read before the upload" : "") + (c.prefetched ? ", prefetched" : ""));
        RefPtr<Texture> texture = load(png);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(texture->pixelsWanted()) << "a PNG is only opened at load";
        if (c.prefetched) {
            texture->prefetch();
            EXPECT_TRUE(texture->pixelsWanted());
        }
        EXPECT_EQ(texture->pixelWidth(), kWidth);
        EXPECT_EQ(texture->pixelHeight(), kHeight);
        if (c.readFirst) {
            EXPECT_TRUE(readsThePicture(*texture));
        }
        Stage stage(c.scale);
        ASSERT_TRUE(stage.target);
        ASSERT_EQ(stage.target->renderer().copyScale(), c.scale);
        stage.draw(*texture, c.mirrored);
        EXPECT_EQ(texture->uploadScale(), c.scale);
        uint32_t format = 0;
        SDL_QueryTexture(texture->sdlTexture(stage.target->renderer()), &format, nullptr, nullptr, nullptr);
        EXPECT_EQ(SDL_GetPixelFormatName(format), std::string(SDL_GetPixelFormatName(SDL_PIXELFORMAT_ARGB8888)))
            << "uploaded in the target's format, so copies do not convert";
        EXPECT_TRUE(stage.showsThePicture(c.mirrored));
        EXPECT_TRUE(readsThePicture(*texture)) << "read back from the upload";
        stage.draw(*texture, !c.mirrored);
        EXPECT_TRUE(stage.showsThePicture(!c.mirrored)) << "the other way round, from the same upload";
    }
}

TEST_F(TextureFile, PixelsOutliveTheRendererThatHeldTheirOnlyCopy) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE("first renderer at copy scale " + std::to_string(scale));
        RefPtr<Texture> texture = load(png);
        ASSERT_TRUE(texture);
        {
            // Lives only to the end of this block, so its renderer is gone before the pixels are
            // read again.
            Stage first(scale);
            ASSERT_TRUE(first.target);
            first.draw(*texture, false);
            ASSERT_TRUE(first.showsThePicture(false));
        }
        EXPECT_TRUE(readsThePicture(*texture));
        // Turns 1 into 2 and 2 into 1, so the second renderer needs the picture at a different
        // scale from the first.
        Stage second(3 - scale);
        ASSERT_TRUE(second.target);
        second.draw(*texture, true);
        EXPECT_TRUE(second.showsThePicture(true));
    }
}

// Textures dropped while their pictures are decoding on the workers (a screen left at once)
// are freed with whatever the workers made; the others still get their own pixels.
TEST_F(TextureFile, TexturesDroppedWhileDecodingAheadLeaveNothingBehind) {
    AutoreleasePool::instance().drain();
    const int before = Texture::liveCount();
    std::vector<RefPtr<Texture>> kept;
    for (int i = 0; i < 24; ++i) {
        RefPtr<Texture> texture = load(png);
        ASSERT_TRUE(texture);
        texture->prefetch();
        if (i % 3 == 0) kept.push_back(texture);
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Texture::liveCount(), before + 8);
    for (RefPtr<Texture>& texture : kept) EXPECT_TRUE(readsThePicture(*texture));
    kept.clear();
    EXPECT_EQ(Texture::liveCount(), before);
    EXPECT_EQ(Log::recentLines().find("cannot"), std::string::npos) << Log::recentLines();
}

TEST_F(TextureFile, OtherImageFormatsStillLoad) {
    const std::string bmp = folder.file("picture.bmp");
    SDL_Surface* s = pictureSurface(kWidth, kHeight);
    ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    RefPtr<Texture> texture = load(bmp);
    ASSERT_TRUE(texture) << Log::recentLines();
    // Includes the half-transparent pixel at (4, 1), so alpha has to survive the BMP as well.
    EXPECT_TRUE(readsThePicture(*texture));
    Stage stage(2);
    ASSERT_TRUE(stage.target);
    stage.draw(*texture, false);
    EXPECT_TRUE(stage.showsThePicture(false));
}

// Files that are not pictures, or whose header libpng refuses: no texture, one line.
TEST_F(TextureFile, BadFilesGiveNullAndOneLogLine) {
    const std::string tall = folder.file("tall.png");
    // One row over the limit, and one pixel wide to keep the picture small.
    SDL_Surface* s = pictureSurface(1, kMaxPngSide + 1);
    ASSERT_EQ(IMG_SavePNG(s, tall.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    folder.writeText("garbage.png", "not a picture at all, only words");
    // The signature is correct here and in the next file, so the failure has to come from what
    // follows it: words in place of a header, or nothing at all.
    folder.writeText("badheader.png", std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR is not here, only words");
    folder.writeText("signature.png", std::string("\x89PNG\r\n\x1a\n", 8));
    folder.writeText("empty.png", "");
    for (const char* name : {"missing.png", "garbage.png", "badheader.png", "signature.png", "empty.png", "tall.png"}) {
        SCOPED_TRACE(name);
        Log::clearRecent();
        EXPECT_EQ(Texture::createWithFile(folder.file(name)), nullptr);
        EXPECT_EQ(logLines(), 1) << Log::recentLines();
        // The trailing colon and space belong to the match, so the line must go on after the full
        // path.
        EXPECT_NE(Log::recentLines().find("TEXTURE: cannot load " + folder.file(name) + ": "), std::string::npos)
            << Log::recentLines();
    }
}

// A PNG whose header was fine at load but whose pixels cannot be decoded when first needed:
// one line, at the first need only; nothing drawn; transparent when read.
TEST_F(TextureFile, APictureThatFailsToDecodeLaterLogsOnceAndDrawsNothing) {
    const std::string bytes = readBytes(png);
    const size_t data = bytes.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    const std::string truncated = bytes.substr(0, data + 8);
    enum class Need { DrawAtScale1, DrawAtScale2, ReadPixel };
    enum class Fault { Truncated, Removed, ResizedTo3x3 };
    for (bool prefetched : {false, true})
    for (Fault fault : {Fault::Truncated, Fault::Removed, Fault::ResizedTo3x3})
        for (Need need : {Need::DrawAtScale1, Need::DrawAtScale2, Need::ReadPixel}) {
            SCOPED_TRACE("fault " + std::to_string(int(fault)) + ", first need " + std::to_string(int(need)) +
                         (prefetched ? ", prefetched after the fault" : ""));
            folder.writeText("picture.png", bytes);
            RefPtr<Texture> texture = load(png);
            ASSERT_TRUE(texture);
            if (fault == Fault::Truncated) folder.writeText("picture.png", truncated);
            if (fault == Fault::Removed) std::filesystem::remove(png);
            if (fault == Fault::ResizedTo3x3) {
                SDL_Surface* s = pictureSurface(3, 3);
                IMG_SavePNG(s, png.c_str());
                SDL_FreeSurface(s);
            }
            // A worker's failure is told at the first need, on the caller's thread, as a late
            // decoding's is.
            if (prefetched) texture->prefetch();
            Log::clearRecent();
            Stage one(1), two(2);
            ASSERT_TRUE(one.target && two.target);
            if (need == Need::ReadPixel) {
                EXPECT_EQ(text(texture->readPixel(0, 0)), text(Color4B(0, 0, 0, 0)));
            }
            (need == Need::DrawAtScale2 ? two : one).draw(*texture, false);
            EXPECT_EQ(logLines(), 1) << Log::recentLines();
            EXPECT_NE(Log::recentLines().find("TEXTURE: cannot decode " + png + ": "), std::string::npos)
                << Log::recentLines();
            // Every later need: nothing drawn, nothing read, nothing logged.
            one.draw(*texture, false);
            one.draw(*texture, true);
            two.draw(*texture, false);
            EXPECT_TRUE(one.isBlack());
            EXPECT_TRUE(two.isBlack());
            EXPECT_EQ(text(texture->readPixel(1, 1)), text(Color4B(0, 0, 0, 0)));
            EXPECT_EQ(texture->sdlTexture(one.target->renderer()), nullptr);
            EXPECT_EQ(logLines(), 1) << Log::recentLines();
        }
}

}  // namespace
}  // namespace tw
