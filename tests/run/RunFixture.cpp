// Fixture art, shapes and profile for the run tests.
#include "tests/run/RunFixture.h"

#include <cstdio>    // std::snprintf
#include <cstdlib>   // mkdtemp
#include <fstream>   // std::ofstream
#include <string>    // std::string
#include <vector>    // std::vector

#include "engine/bridge/NativeBridge.h"      // tw::NativeBridge::reset
#include "engine/core/Director.h"            // tw::Director
#include "engine/core/TouchDispatcher.h"    // tw::TouchDispatcher
#include "engine/io/FileUtils.h"             // tw::FileUtils
#include "engine/io/SettingsStore.h"         // tw::SettingsStore
#include "engine/physics/ShapeCache.h"       // tw::ShapeCache
#include "engine/render/SpriteFrame.h"       // tw::SpriteFrame
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache
#include "engine/render/Texture.h"           // tw::Texture
#include "engine/render/Sprite.h"            // tw::Sprite
#include "profile/Utility.h"                 // Utility, seedRandomGenerator
#include "run/objects/Character.h"                   // Character
#include "run/loop/GameLayer.h"                   // GameLayer
#include "run/loop/GameScene.h"                   // GameScene
#include "run/objects/RandomParallaxBg.h"            // RandomParallaxBg

namespace {

// mkdtemp overwrites the six X's in place, so it gets a writable, null-terminated copy of the
// pattern and not the string itself. If no folder can be made, the result is /tmp itself.
std::string makeTempDir(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string("/tmp");
}

// Registers a plain one-colour picture under `name`. The tests depend on its size, not its look;
// the name has to match the one the run asks for.
void addFrame(const std::string& name, int w, int h) {
    // The cast comes first so the whole product is computed as size_t; a 128 x 256 piece takes
    // 131072 bytes.
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 200);
    tw::Texture* texture = tw::Texture::createWithRGBA(w, h, rgba.data(), name);
    tw::SpriteFrameCache::getInstance().addSpriteFrame(
        tw::SpriteFrame::create(texture, tw::Rect(0, 0, float(w), float(h)), name), name);
}

// `format` must hold exactly one int conversion. Results longer than 63 characters are cut, as the
// buffer also needs its terminating null.
std::string name(const char* format, int i) {
    char text[64];
    std::snprintf(text, sizeof text, format, i);
    return text;
}

// Runs once per process: later runs rely on the frames still being in the shared cache after the
// director is reset.
void addFrames() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int i = 0; i < 20; ++i) addFrame(name("char0_%d.png", i), 40, 40);
    for (int i = 0; i < 4; ++i) addFrame(name("flameChar0_%d.png", i), 20, 20);
    for (int i = 0; i < 2; ++i) addFrame(name("withoutFlameChar0_%d.png", i), 20, 20);
    for (int i = 0; i < 8; ++i) addFrame(name("grassUp_%d.png", i), 128, 256);
    // Numbers go on from the grass pieces: 8 to 14 for the ceiling, 8 to 15 for the floor.
    // writeShapes uses the same ranges; change both together, or a piece has a picture without a
    // shape.
    for (int i = 8; i < 15; ++i) addFrame(name("withoutGrassUp_%d.png", i), 128, 256);
    for (int i = 0; i < 8; ++i) addFrame(name("grassDown_%d.png", i), 128, 256);
    for (int i = 8; i < 16; ++i) addFrame(name("withoutGrassDown_%d.png", i), 128, 256);
    addFrame("game_bg_0.png", 480, 320);
    addFrame("iconUpDown.png", 20, 20);
}

/// One shape entry: a 128 x 256 box hanging from the top edge (ceiling) or standing on the
/// bottom edge (floor), or a circle of radius 32 at that end.
std::string shapeEntry(const std::string& shape, bool ceiling, PieceShape form) {
    // The anchor is the middle of the edge the piece is fixed by, and the geometry is measured
    // from it: x runs from -64 to 64, y from -256 to 0 for a ceiling and 0 to 256 for a floor.
    const char* anchor = ceiling ? "{0.5,1}" : "{0.5,0}";
    std::string geometry;
    if (form == PieceShape::Box) {
        // Both boxes list their corners counter-clockwise, the winding Box2D uses for polygons.
        geometry = ceiling ? "<key>polygons</key><array><array><string>{-64,-256}</string>"
                             "<string>{64,-256}</string><string>{64,0}</string>"
                             "<string>{-64,0}</string></array></array>"
                           : "<key>polygons</key><array><array><string>{-64,0}</string>"
                             "<string>{64,0}</string><string>{64,256}</string>"
                             "<string>{-64,256}</string></array></array>";
    } else {
        // The centre lies 224 points from the anchor, so with radius 32 the circle ends at 256,
        // level with the box's free edge. putWallOnCharacter can therefore place either shape with
        // the same sum.
        geometry = std::string("<key>circle</key><dict><key>radius</key><real>32</real>"
                               "<key>position</key><string>") +
                   (ceiling ? "{0,-224}" : "{0,224}") + "</string></dict>";
    }
    // A solid fixture, not a sensor. With group index 0 Box2D goes by the category and mask bits,
    // and 65535 sets all 16 mask bits, so the wall itself refuses no category.
    return "<key>" + shape + "</key><dict><key>anchorpoint</key><string>" + anchor +
           "</string><key>fixtures</key><array><dict><key>density</key><real>1</real>"
           "<key>friction</key><real>0</real><key>restitution</key><real>0</real>"
           "<key>isSensor</key><false/><key>categoryBits</key><integer>1</integer>"
           "<key>maskBits</key><integer>65535</integer><key>groupIndex</key><integer>0</integer>" +
           geometry + "</dict></array></dict>";
}

void writeShapes(const std::string& directory, PieceShape form) {
    std::string bodies;
    for (int i = 0; i < 8; ++i) bodies += shapeEntry(name("grassUp_%d.png", i), true, form);
    for (int i = 8; i < 15; ++i) bodies += shapeEntry(name("withoutGrassUp_%d.png", i), true, form);
    for (int i = 0; i < 8; ++i) bodies += shapeEntry(name("grassDown_%d.png", i), false, form);
    for (int i = 8; i < 16; ++i) bodies += shapeEntry(name("withoutGrassDown_%d.png", i), false, form);
    // The stream closes when the function returns, so the file is complete before startRun points
    // the search path at its folder.
    std::ofstream out(directory + "/gamePhysics.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>metadata</key><dict><key>ptm_ratio</key><integer>32</integer></dict>"
           "<key>bodies</key><dict>"
        << bodies << "</dict></dict></plist>\n";
}

}  // namespace

void RunFixture::startRun(PieceShape shape, int sceneType, long seed) {
    tw::Director* director = tw::Director::getInstance();
    // Comes first, so a run left by an earlier case is off the stage before its profile and shapes
    // are replaced.
    director->reset();
    tw::NativeBridge::getInstance().reset();
    // Frame and design size are equal, so touch points and positions need no scaling.
    director->setFrameSize(tw::Size(kWidth, kHeight));
    director->setDesignResolutionSize(tw::Size(kWidth, kHeight));
    // The device class is static and a test may have left it on, as the speed test does; each
    // start puts it back.
    Utility::setIPad(false);

    // A new folder for each start keeps counters saved by one run out of the next.
    profileDir_ = makeTempDir("tw-run-profile-");
    tw::SettingsStore::getInstance().setDirectory(profileDir_);
    Utility::setShouldPlaySounds(false);

    addFrames();
    const std::string shapesDir = makeTempDir("tw-run-shapes-");
    writeShapes(shapesDir, shape);
    // Each start writes the same file name, once with boxes and once with circles. Clearing the
    // cache and searching only the new folder keeps shapes of an earlier form from being used;
    // both must happen before the scene is created.
    tw::ShapeCache::getInstance().clear();
    tw::FileUtils::getInstance().setSearchPaths({shapesDir});

    // Seeded just before the scene is made, so the same seed gives the scene the same random
    // sequence in each test.
    seedRandomGenerator(seed);
    director->runWithScene(GameScene::create(static_cast<SceneType>(sceneType)));
    // ASSERT_NE returns from the function it stands in, which is why startRun has to return void.
    ASSERT_NE(nullptr, layer()) << "the scene made no GameLayer";
}

// TearDown calls this again after tests that stop their own runs, so it must also work with no run
// on stage.
void RunFixture::stopRun() { tw::Director::getInstance()->reset(); }

void RunFixture::step(int frames) { RunProbe::step(frames); }

void RunFixture::press() {
    tw::Director::getInstance()->getTouchDispatcher()->touchBegan(1, tw::Vec2(240, 160));
}

// Uses the same touch id, 1, as press(), so the dispatcher can match the end to its beginning.
void RunFixture::release() {
    tw::Director::getInstance()->getTouchDispatcher()->touchEnded(1, tw::Vec2(240, 160));
}

// Looked up on each call because the running scene can be replaced during a test. Null when
// nothing runs or the scene is not a GameScene.
GameLayer* RunFixture::layer() const {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

// Example with the character at y = 160 and an overlap of 4: the body radius is 40 * 0.34 = 13.6.
// A ceiling piece goes to 425.6, so its lower edge is at 169.6, 4 below the body's top at 173.6. A
// floor piece goes to -105.6, so its upper edge is at 150.4, 4 above the body's bottom at 146.4.
void RunFixture::putWallOnCharacter(RandomParallaxBg* piece, bool ceiling, float overlap) {
    const tw::Vec2 at = probe().characterAt();
    const float radius = kCharacterSize * 0.34f;
    // Ceiling pieces hang from their anchor (top edge), floor pieces stand on it (bottom edge).
    const float y = ceiling ? at.y + radius - overlap + kPieceHeight
                            : at.y - radius + overlap - kPieceHeight;
    // The piece may come straight from its pool without having been placed, so it is marked as in
    // use as well as moved.
    piece->inUse = true;
    piece->getSprite()->setPosition(tw::Vec2(at.x, y));
}
