// Fixture art and shapes for the walls, coins and pick-ups of a run.
#include "tests/run/fill/FillFixture.h"

#include <cstdio>   // std::snprintf
#include <cstdlib>  // mkdtemp
#include <fstream>  // std::ofstream
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/physics/ShapeCache.h"       // tw::ShapeCache
#include "engine/render/Sprite.h"            // tw::Sprite
#include "engine/render/SpriteFrame.h"       // tw::SpriteFrame
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache
#include "engine/render/Texture.h"           // tw::Texture

namespace {

// Builds the art and collision shapes for the walls, coins and pick-ups of a test run, and starts
// that run. Frames go into the sprite frame cache as flat grey textures. Shapes are written as
// property list text to a temporary directory and loaded into the shape cache under the same names
// as the frames. startFilledRun puts these steps in order around the start of the run, and the add
// functions hand placement on to the run's probe.
std::string named(const char* format, int i) {
    char text[64];
    std::snprintf(text, sizeof text, format, i);
    return text;
}

void addFrame(const std::string& name, int w, int h) {
    // A name that is already cached keeps its frame, so starting several runs in one process
    // builds each texture once.
    if (tw::SpriteFrameCache::getInstance().hasSpriteFrame(name)) return;
    // Four bytes per pixel, each 180, so alpha is 180 as well. The cast makes the whole product a
    // size_t.
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 180);
    tw::Texture* texture = tw::Texture::createWithRGBA(w, h, rgba.data(), name);
    tw::SpriteFrameCache::getInstance().addSpriteFrame(
        tw::SpriteFrame::create(texture, tw::Rect(0, 0, float(w), float(h)), name), name);
}

void addFrames() {
    addFrame("obstacle_20.png", 26, 56);
    addFrame("obstacle_21.png", 26, 56);
    for (int i = 0; i < 5; ++i) addFrame(named("brokenWall_%d.png", i), 26, 56);
    for (int i = 0; i < 4; ++i) addFrame(named("coin_%d.png", i), 22, 22);
    addFrame("coins_0.png", 22, 22);
    for (int i = 0; i < 4; ++i) addFrame(named("powerUp_%d.png", i), 36, 36);
    addFrame("iconStar.png", 36, 36);
    addFrame("bigBubble.png", 48, 48);
    addFrame("iconBlast.png", 44, 44);
}

/// One fixture: the box from x0 to x1 (full height h), or the circle inscribed in it.
std::string fixture(float x0, float x1, float h, PieceShape form) {
    char geometry[512];
    if (form == PieceShape::Box) {
        // The corners go round counter-clockwise with y up. For x0 = -13, x1 = 13, h = 56 they are
        // (-13,-28), (13,-28), (13,28), (-13,28).
        std::snprintf(geometry, sizeof geometry,
                      "<key>polygons</key><array><array><string>{%g,%g}</string>"
                      "<string>{%g,%g}</string><string>{%g,%g}</string><string>{%g,%g}</string>"
                      "</array></array>",
                      x0, -h / 2, x1, -h / 2, x1, h / 2, x0, h / 2);
    } else {
        // The radius comes from the width alone and h is ignored: a wall 26 wide gets radius 13 at
        // x = 0, and a coin half from 0 to 11 gets radius 5.5 at x = 5.5.
        std::snprintf(geometry, sizeof geometry,
                      "<key>circle</key><dict><key>radius</key><real>%g</real>"
                      "<key>position</key><string>{%g,0}</string></dict>",
                      (x1 - x0) / 2, (x0 + x1) / 2);
    }
    // The mask 40960 is 32768 + 8192, so under Box2D's filter rule the fixture meets only those
    // two categories. Group index 0 leaves the decision to these bits.
    return "<dict><key>density</key><real>1</real>"
           "<key>friction</key><real>0</real><key>restitution</key><real>0</real>"
           "<key>isSensor</key><false/><key>categoryBits</key><integer>1</integer>"
           "<key>maskBits</key><integer>40960</integer><key>groupIndex</key><integer>0</integer>" +
           std::string(geometry) + "</dict>";
}

/// A w x h shape centred on its anchor, in one piece or split into a left and a right half.
std::string shape(const std::string& name, float w, float h, PieceShape form, bool halves = false) {
    // The halves meet at x = 0, for a coin -11 to 0 and 0 to 11. One touch can then start two
    // contacts, which lets tests see that the coin is still collected once.
    const std::string fixtures = halves ? fixture(-w / 2, 0, h, form) + fixture(0, w / 2, h, form)
                                        : fixture(-w / 2, w / 2, h, form);
    return "<key>" + name + "</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string>"
           "<key>fixtures</key><array>" + fixtures + "</array></dict>";
}

void loadShapes(PieceShape form) {
    std::string pattern = "/tmp/tw-fill-shapes-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    // If it fails, the file goes straight into /tmp.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const std::string dir = mkdtemp(buffer.data()) ? buffer.data() : "/tmp";
    std::string bodies = shape("obstacle_20.png", 26, 56, form) + shape("obstacle_21.png", 26, 56, form) +
                         shape("coins_0.png", 22, 22, form, true) + shape("iconStar.png", 36, 36, form);
    for (int i = 0; i < 4; ++i) bodies += shape(named("powerUp_%d.png", i), 36, 36, form);
    const std::string path = dir + "/fillShapes.plist";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shape cache reads it.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                           "<dict><key>metadata</key><dict><key>ptm_ratio</key><integer>32"
                           "</integer></dict><key>bodies</key><dict>"
                        << bodies << "</dict></dict></plist>\n";
    tw::ShapeCache::getInstance().addShapesWithFile(path);
}

}  // namespace

void FillFixture::startFilledRun(PieceShape form, long seed) {
    addFrames();
    // The cave is built from boxes whatever form is; form applies only to the shapes loaded below.
    startRun(PieceShape::Box, 1, seed);
    step(1);  // the layer has entered and loaded the cave's shapes
    loadShapes(form);
    probe().stopPatterns();
}

Obstacle* FillFixture::addWall(int kind, tw::Vec2 at, bool moving) { return probe().placeWall(kind, at, moving); }
Coins* FillFixture::addCoin(int kind, tw::Vec2 at) { return probe().placeCoin(kind, at); }
PowerUps* FillFixture::addPickUp(int kind, tw::Vec2 at) { return probe().placePickUp(kind, at); }
tw::Vec2 FillFixture::characterAt() const { return probe().characterAt(); }

tw::Vec2 FillFixture::wallTouchingCharacter() const {
    // The body's radius at full size: with a character size of 40 it is 13.6. The wall's centre
    // then lies 23.6 to the right and its left edge 10.6, which is 3 inside the circle. In tiny
    // mode the radius is 9.52 and this wall would not touch.
    const float radius = kCharacterSize * 0.34f;
    const tw::Vec2 at = characterAt();
    return tw::Vec2(at.x + radius - 3.f + kWallWidth / 2.f, at.y);
}
