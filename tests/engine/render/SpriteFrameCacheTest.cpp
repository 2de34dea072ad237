// Sheets into sprite frames: pixel rectangles and point sizes, and the one-line-and-nothing
// answer to every kind of bad sheet, missing picture and unknown frame.
#include <gtest/gtest.h>

#include <algorithm>  // std::count

#include "engine/core/Director.h"          // Director::setContentScaleFactor, reset
#include "engine/core/Log.h"               // Log::recentLines
#include "engine/core/Ref.h"               // AutoreleasePool
#include "engine/io/FileUtils.h"           // FileUtils::setSearchPaths
#include "engine/render/SpriteFrame.h"     // SpriteFrame
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"         // Texture
#include "engine/render/TextureCache.h"    // TextureCache
#include "tests/engine/render/SheetFixture.h"

namespace tw {
namespace {

// Writes real pictures and sheets into a temporary folder, loads them through the frame and
// texture caches, and checks the frames, the counts returned and the lines logged. SetUp points
// the search path at the folder and clears the log, so a test starts with no lines of its own. The
// caches, search paths, log and Director are process-wide, so TearDown puts them back before the
// next test. kFrames both paints hero.png and fills hero.plist, which keeps picture and sheet in
// agreement.
const std::vector<test::SheetFrame> kFrames = {
    {"hero_0.png", 0, 0, 40, 20, 255, 0, 0},
    {"hero_1.png", 40, 0, 24, 30, 0, 255, 0},
    {"coin.png", 0, 32, 16, 16, 0, 0, 255},
};

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setSearchPaths({folder.path()});
        folder.writePng("hero.png", 64, 64, kFrames);
        folder.writeSheet("hero.plist", "hero.png", kFrames);
        Log::clearRecent();
    }
    // Sprite frames are dropped before the textures they point to. The Director is reset because
    // the first test leaves the content scale at 2.
    void TearDown() override {
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        Director::getInstance()->reset();
        FileUtils::getInstance().setSearchPaths({});
        AutoreleasePool::instance().drain();
    }
    // Counts newline characters, and starts again from zero after any Log::clearRecent, not only
    // the one in SetUp.
    static int logLinesSinceSetUp() {
        const std::string lines = Log::recentLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    }
    // Built before SetUp and destroyed after TearDown, so the files exist for the whole test and
    // are then deleted.
    test::SheetFolder folder;
};

TEST_F(SheetTest, FramesKeepPixelRectsAndSizeInPoints) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(cache.addSpriteFramesWithFile("hero.plist"), 3);
    EXPECT_EQ(logLinesSinceSetUp(), 2) << "texture + sheet load lines:\n" << Log::recentLines();
    EXPECT_EQ(cache.addSpriteFramesWithFile("hero.plist"), 0) << "a loaded sheet is not read again";

    SpriteFrame* frame = cache.getSpriteFrameByName("hero_1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRectInPixels().origin, Vec2(40, 0));
    EXPECT_EQ(frame->getOriginalSize(), Size(24, 30));
    ASSERT_NE(frame->getTexture(), nullptr);
    EXPECT_EQ(frame->getTexture(), cache.getSpriteFrameByName("coin.png")->getTexture()) << "one texture per sheet";
    // Pixels are known without any renderer: the coin's corner is blue.
    const Color4B coin = frame->getTexture()->readPixel(1, 33);
    // Rows count from the top: the coin covers x 0..15 and y 32..47, so (1, 33) lies just inside
    // its corner.
    EXPECT_EQ(coin, Color4B(0, 0, 255, 255));

    // At content scale 2 the same pixels measure half as many points.
    cache.removeAllSpriteFrames();
    // Both caches must be empty here, or the sheet would count as loaded and the next call would
    // return 0.
    TextureCache::getInstance().removeAllTextures();
    Director::getInstance()->setContentScaleFactor(2.f);
    ASSERT_EQ(cache.addSpriteFramesWithFile("hero.plist"), 3);
    // 40 x 20 pixels divided by 2 give 20 x 10 points.
    EXPECT_EQ(cache.getSpriteFrameByName("hero_0.png")->getOriginalSize(), Size(20, 10));
}

TEST_F(SheetTest, BadSheetsLogOneLineAndAddNothing) {
    folder.writeText("broken.plist", "<plist><dict><key>frames</key><dict>");
    folder.writeSheet("nopicture.plist", "absent.png", kFrames);
    // The rectangle ends at 40 + 30 = 70, past the 64 pixel picture on both axes.
    folder.writeSheet("outside.plist", "hero.png", {{"big.png", 40, 40, 30, 30, 1, 2, 3}});
    // A width of zero makes this rectangle unusable although it lies inside the picture.
    folder.writeSheet("badrect.plist", "hero.png", {{"bad.png", 0, 0, 0, 5, 1, 2, 3}});
    folder.writeSheet("escape.plist", "../hero.png", kFrames);
    // The frame itself is well formed, but no metadata names a picture to cut it from.
    folder.writeText("nometa.plist",
                     "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
                     "<string>{{0,0},{4,4}}</string></dict></dict></dict></plist>");
    folder.writeText("corrupt.png", "not a png");
    folder.writeSheet("corruptpicture.plist", "corrupt.png", kFrames);
    const char* cases[] = {"missing.plist", "broken.plist", "nopicture.plist", "outside.plist",
                           "badrect.plist", "escape.plist", "nometa.plist", "corruptpicture.plist"};
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_NE(TextureCache::getInstance().addImage("hero.png"), nullptr);  // its own load line first
    for (const char* sheet : cases) {
        Log::clearRecent();
        EXPECT_EQ(cache.addSpriteFramesWithFile(sheet), 0) << sheet;
        // The cache is not emptied between sheets, so one stray frame would fail this case and the
        // later ones.
        EXPECT_EQ(cache.size(), 0u) << sheet;
        EXPECT_EQ(logLinesSinceSetUp(), 1) << sheet << " logged:\n" << Log::recentLines();
    }
}

TEST_F(SheetTest, UnknownFrameAndMissingImageGiveNull) {
    Log::clearRecent();
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("nobody.png"), nullptr);
    EXPECT_NE(Log::recentLines().find("nobody.png"), std::string::npos) << Log::recentLines();
    // The failed lookup above must not leave an entry behind under that name.
    EXPECT_FALSE(SpriteFrameCache::getInstance().hasSpriteFrame("nobody.png"));

    Log::clearRecent();
    EXPECT_EQ(TextureCache::getInstance().addImage("nothing.png"), nullptr);
    EXPECT_EQ(logLinesSinceSetUp(), 1) << Log::recentLines();
    EXPECT_NE(Log::recentLines().find("nothing.png"), std::string::npos);

    Texture* image = TextureCache::getInstance().addImage("hero.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 64);
    EXPECT_EQ(TextureCache::getInstance().addImage("hero.png"), image) << "cached";
}

}  // namespace
}  // namespace tw
