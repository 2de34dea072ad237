// Checks of the generated art: every picture and sprite frame the game names exists for both
// device classes, every sheet parses with its frames inside its picture, the physics shapes are
// convex, small, inside their pictures and filtered so the contact rules can see them, the
// cave pieces meet their lane edge and join each other, the name box is clear over the results,
// the stuck warnings' "!" stands upright, and the engine's own loaders accept it.
#include <gtest/gtest.h>

#include <box2d/box2d.h>  // b2World, b2Body
#include <cairo.h>        // cairo_image_surface_create_from_png
#include <pugixml.hpp>    // pugi::xml_document

#include <algorithm>  // std::min, std::max
#include <cmath>   // std::fabs, std::lround
#include <cstdint>  // uint32_t
#include <cstdio>  // std::sscanf
#include <map>     // std::map
#include <set>     // std::set
#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Ref.h"  // AutoreleasePool
#include "engine/io/FileUtils.h"            // FileUtils search paths
#include "engine/physics/ShapeCache.h"      // ShapeCache
#include "engine/render/SpriteFrameCache.h" // SpriteFrameCache

namespace {

// The macro must come from the build as a string literal. Both the direct file reads and the
// engine's `FileUtils` start from this one root, so they look at the same files.
const std::string kResources = TW_RESOURCES_DIR;
// Each entry serves as a directory name, as the value compared with "HD" in the checks, and as the
// suffix of the test's name, so it must match the directory spelling and hold only letters, digits
// or underscores.
const char* const kClasses[] = {"HD", "Normal"};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
// The picture size comes from the decoded PNG, not from the plist, so a frame is checked against
// the real picture.
struct SheetFrame {
    Rect rect;
    int texW = 0, texH = 0;
    std::string sheet;
};

// A plist dict holds its keys and values as alternating siblings, so the value is the node right
// after the matching key. pugixml's default parsing drops comments and blank text between them.
pugi::xml_node valueFor(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    // A missing key gives a null node. pugixml answers further look-ups on it with null nodes and
    // empty text, so calls can be nested without a check at each step.
    return {};
}

// Writes the size only on success; on failure the caller's values stay as they were.
bool pngSize(const std::string& path, int* w, int* h) {
    // cairo never returns a null pointer here: a missing or broken file gives an error surface.
    // That is why the status is asked for, and why the surface is destroyed on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        *w = cairo_image_surface_get_width(s);
        *h = cairo_image_surface_get_height(s);
    }
    cairo_surface_destroy(s);
    return ok;
}

/// Sheets each class must hold, by directory: {directory, sheet name}.
std::vector<std::pair<std::string, std::string>> sheetsOf(const std::string& cls) {
    std::vector<std::pair<std::string, std::string>> s = {
        {"Sheets/" + cls + "/Character", "character"},
        {"Sheets/" + cls + "/Backgrounds", "bgTexture"},
        {"Sheets/" + cls + "/ButtonsAndIcons", "buttonTexture"},
    };
    // The cave art is split over four sheets for HD and packed into one for Normal. The three
    // sheets above have the same names in both classes.
    if (cls == "HD") {
        s.push_back({"Sheets/HD/LowerCave(WithGrass)", "parallax_bg_grassDown"});
        s.push_back({"Sheets/HD/LowerCave(WithoutGrass)", "parallax_bg_withoutGrassDown"});
        s.push_back({"Sheets/HD/UpperCave(WithGrass)", "parallax_bg_grassUp"});
        s.push_back({"Sheets/HD/UpperCave(WithoutGrass)", "parallax_bg_withoutGrassUp"});
    } else {
        s.push_back({"Sheets/Normal/Caves", "parallax_bg"});
    }
    return s;
}

/// Reads every sheet of a class; failures are reported through `errors`.
std::map<std::string, SheetFrame> readFrames(const std::string& cls, std::vector<std::string>* errors) {
    // A sheet that fails adds one error and is skipped, so the other sheets are still read. Its
    // frames are then absent from the map and show up as missing as well.
    std::map<std::string, SheetFrame> frames;
    for (const auto& [dir, name] : sheetsOf(cls)) {
        const std::string plist = kResources + "/" + dir + "/" + name + ".plist";
        pugi::xml_document doc;
        if (!doc.load_file(plist.c_str())) {
            errors->push_back("cannot parse " + plist);
            continue;
        }
        const pugi::xml_node root = doc.child("plist").child("dict");
        const std::string texture = valueFor(valueFor(root, "metadata"), "textureFileName").text().get();
        int tw = 0, th = 0;
        // The texture must be named exactly after its sheet and lie beside the plist. The size is
        // read only when the name matches, so `tw` and `th` are set whenever the code below runs.
        if (texture != name + ".png" || !pngSize(kResources + "/" + dir + "/" + texture, &tw, &th)) {
            errors->push_back(plist + ": texture '" + texture + "' missing or unreadable");
            continue;
        }
        const pugi::xml_node list = valueFor(root, "frames");
        for (pugi::xml_node k = list.child("key"); k; k = k.next_sibling("key")) {
            SheetFrame f;
            f.texW = tw;
            f.texH = th;
            f.sheet = name;
            const char* text = valueFor(k.next_sibling(), "frame").text().get();
            // A text such as "{{2,4},{64,32}}" fills x=2, y=4, w=64, h=32 and returns 4. On a
            // malformed text the fields not reached stay 0, and the frame is still stored, so a
            // required one also fails the size check later.
            if (std::sscanf(text, "{{%d,%d},{%d,%d}}", &f.rect.x, &f.rect.y, &f.rect.w, &f.rect.h) != 4)
                errors->push_back(plist + ": frame " + k.text().get() + " has no rectangle: " + text);
            // Frames are looked up by name alone, whatever sheet they are in, so a name may occur
            // once per class. `emplace` keeps the first entry and reports the second as an error.
            if (!frames.emplace(k.text().get(), f).second)
                errors->push_back(std::string("frame ") + k.text().get() + " is in two sheets");
        }
    }
    return frames;
}

// Both ends are included: "coin_", 0, 3 adds coin_0.png to coin_3.png, four names.
void addSeries(std::vector<std::string>* names, const std::string& prefix, int first, int last) {
    for (int i = first; i <= last; ++i) names->push_back(prefix + std::to_string(i) + ".png");
}

/// Every sprite frame the game asks for.
std::vector<std::string> requiredFrames() {
    std::vector<std::string> n;
    addSeries(&n, "char0_", 0, 19);
    addSeries(&n, "char1_", 0, 19);
    addSeries(&n, "char2_", 0, 3);
    addSeries(&n, "char3_", 0, 8);
    // Each of the four flyer types needs 4 + 2 + 4 = 10 flame frames, 40 in all.
    for (int t = 0; t < 4; ++t) {
        addSeries(&n, "flameChar" + std::to_string(t) + "_", 0, 3);
        addSeries(&n, "withoutFlameChar" + std::to_string(t) + "_", 0, 1);
        addSeries(&n, "flameRocketChar" + std::to_string(t) + "_", 0, 3);
    }
    for (const char* e : {"eyesChar1.png", "eyesChar2.png", "eyesChar3.png"}) n.push_back(e);
    // The bare pieces continue the numbering of the grassy ones, so they start at 8. The bare
    // ceiling has seven pieces (8 to 14), while the other three kinds have eight.
    addSeries(&n, "grassUp_", 0, 7);
    addSeries(&n, "withoutGrassUp_", 8, 14);
    addSeries(&n, "grassDown_", 0, 7);
    addSeries(&n, "withoutGrassDown_", 8, 15);
    addSeries(&n, "brokenWall_", 0, 4);
    addSeries(&n, "coin_", 0, 3);
    addSeries(&n, "powerUp_", 0, 3);
    addSeries(&n, "iconRibbon_", 0, 2);
    for (const char* f :
         {"game_bg_0.png", "obstacle_20.png", "obstacle_21.png", "coins_0.png", "iconStar.png", "bigBubble.png",
          "iconBlast.png", "iconUpDown.png", "coinsStars_4.png", "btnAbout.png", "btnActive.png", "btnAll.png",
          "btnBack.png", "btnBuy3.png", "btnClose.png", "btnCompleted.png", "btnContinue.png", "btnExtra.png",
          "btnExtrasMinus.png", "btnExtrasPlus.png", "btnFacebook.png", "btnFeedback.png", "btnGameCenter.png",
          "btnGameCenterAchievemnts.png", "btnGameCenterLeaderboards.png", "btnGooglePlay.png", "btnHelp.png",
          "btnLocked.png", "btnMenu.png", "btnMoreGames.png", "btnNewGame.png", "btnObj.png", "btnObjective.png",
          "btnPause.png", "btnPlay.png", "btnPowerUp.png", "btnRefresh.png", "btnResetAll.png", "btnResume.png",
          "btnScore.png", "btnSoundOff.png", "btnSoundOn.png", "btnStar.png", "btnStats.png", "btnUpgrade.png",
          "btnUpgrades.png", "iconBarBlank.png", "iconBarFilled.png", "iconExtraLife.png", "iconMysteryBox.png",
          "iconNumber.png", "iconSuperRocket.png", "iconTick.png", "iconTrophy.png", "iconTrophyTick.png",
          "iconWallBreak.png", "iconWideLane.png", "bar_1.png", "bar_2.png", "progressTrophy.png",
          "scrollBar.png", "boxTransparent.png"})
        n.push_back(f);
    return n;
}

// Pictures kept as single files under Images/<class> rather than in a sheet; the test only asks
// that each one decodes.
const char* const kImages[] = {"menuBg.png", "bg.png", "colorLayerLeft.png", "colorLayerRight.png",
                               "middleRectangle.png", "thumb_0.png", "thumb_1.png", "tutorial_0.png",
                               "tutorial_1.png", "basics1.png", "basics2.png", "basics3.png", "basics4.png"};

// The "coin_N.png" frames have no entry here because they share the shape of "coins_0.png".
std::vector<std::string> requiredShapes() {
    std::vector<std::string> n;
    addSeries(&n, "grassUp_", 0, 7);
    addSeries(&n, "withoutGrassUp_", 8, 14);
    addSeries(&n, "grassDown_", 0, 7);
    addSeries(&n, "withoutGrassDown_", 8, 15);
    addSeries(&n, "powerUp_", 0, 3);
    for (const char* s : {"obstacle_20.png", "obstacle_21.png", "coins_0.png", "iconStar.png"}) n.push_back(s);
    return n;
}

// One Box2D fixture as written in the plist. Coordinates are in picture pixels measured from the
// body's anchor point, so they can be negative; the circle fields mean something only when
// `circle` is set.
struct ShapeFixture {
    unsigned category = 0, mask = 0;
    bool circle = false;
    double radius = 0, cx = 0, cy = 0;
    std::vector<std::vector<std::pair<double, double>>> polygons;
};
struct ShapeBody {
    // An anchor that is absent or unreadable stays at -1, which the cave test cannot mistake for a
    // real 0 or 1.
    double ax = -1, ay = -1;
    std::vector<ShapeFixture> fixtures;
};

// Returns an empty map when the file does not load. The shape test asserts against that, since the
// cave test simply passes over names that have no shape.
std::map<std::string, ShapeBody> readShapes(const std::string& cls) {
    std::map<std::string, ShapeBody> out;
    pugi::xml_document doc;
    if (!doc.load_file((kResources + "/Physics/" + cls + "/gamePhysics.plist").c_str())) return out;
    const pugi::xml_node bodies = valueFor(doc.child("plist").child("dict"), "bodies");
    for (pugi::xml_node k = bodies.child("key"); k; k = k.next_sibling("key")) {
        ShapeBody b;
        const pugi::xml_node d = k.next_sibling();
        std::sscanf(valueFor(d, "anchorpoint").text().get(), "{%lf,%lf}", &b.ax, &b.ay);
        for (pugi::xml_node f = valueFor(d, "fixtures").child("dict"); f; f = f.next_sibling("dict")) {
            ShapeFixture fx;
            fx.category = valueFor(f, "categoryBits").text().as_uint();
            fx.mask = valueFor(f, "maskBits").text().as_uint();
            // The node is null, and so false, for a fixture made of polygons.
            if (pugi::xml_node c = valueFor(f, "circle")) {
                fx.circle = true;
                fx.radius = valueFor(c, "radius").text().as_double();
                std::sscanf(valueFor(c, "position").text().get(), "{%lf,%lf}", &fx.cx, &fx.cy);
            }
            // Polygons are an array of arrays: one inner array per polygon, one "{x,y}" string per
            // corner.
            for (pugi::xml_node p = valueFor(f, "polygons").child("array"); p; p = p.next_sibling("array")) {
                std::vector<std::pair<double, double>> poly;
                for (pugi::xml_node s = p.child("string"); s; s = s.next_sibling("string")) {
                    double x = 0, y = 0;
                    std::sscanf(s.text().get(), "{%lf,%lf}", &x, &y);
                    poly.push_back({x, y});
                }
                fx.polygons.push_back(poly);
            }
            b.fixtures.push_back(fx);
        }
        out[k.text().get()] = b;
    }
    return out;
}

// Takes the cross product of each pair of neighbouring edges, wrapping round at the end, and
// rejects the outline if it turns both ways. The square (0,0), (1,0), (1,1), (0,1) gives 1 at
// every corner, so it only turns left and passes; the same square listed backwards only turns
// right and passes too.
bool convex(const std::vector<std::pair<double, double>>& p) {
    bool left = false, right = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        const double cross = (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first);
        // The small tolerance keeps corners on a straight line, or rounding noise, from counting
        // as a turn.
        if (cross > 1e-6) left = true;
        if (cross < -1e-6) right = true;
    }
    return p.size() >= 3 && !(left && right);
}

// The first letter is left out on purpose of matching both spellings, "grassUp_" and
// "withoutGrassUp_".
bool isCave(const std::string& name) { return name.find("rass") != std::string::npos; }
// Only meaningful once `isCave` holds: "powerUp_0.png" contains "Up_" as well.
bool isCeiling(const std::string& name) { return name.find("Up_") != std::string::npos; }

class ArtResources : public ::testing::TestWithParam<const char*> {};

TEST_P(ArtResources, EveryFrameAndImageExistsInsideItsSheet) {
    const std::string cls = GetParam();
    std::vector<std::string> errors;
    const auto frames = readFrames(cls, &errors);
    // Sheet errors are reported in this test alone. The other tests collect them too but leave
    // them unreported, so one broken sheet is not announced three times.
    for (const std::string& e : errors) ADD_FAILURE() << cls << ": " << e;
    for (const std::string& name : requiredFrames()) {
        auto it = frames.find(name);
        if (it == frames.end()) {
            ADD_FAILURE() << cls << ": missing sprite frame " << name;
            continue;
        }
        const Rect& r = it->second.rect;
        // The far edges may touch the picture's border: x=960 with w=64 fits a picture 1024 wide.
        EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= it->second.texW &&
                    r.y + r.h <= it->second.texH)
            << cls << ": " << name << " at {{" << r.x << "," << r.y << "},{" << r.w << "," << r.h
            << "}} is not inside its " << it->second.texW << "x" << it->second.texH << " picture";
    }
    for (const char* image : kImages) {
        int w = 0, h = 0;
        EXPECT_TRUE(pngSize(kResources + "/Images/" + cls + "/" + image, &w, &h)) << cls << ": missing image " << image;
    }
    // The flyer's body is sized from the frame it shows, so every frame of a flyer is one size.
    for (int type = 0; type < 4; ++type) {
        // `at()` throws when frame 0 is missing, which ends this test as failed; the missing name
        // has already been reported above.
        const Rect& first = frames.at("char" + std::to_string(type) + "_0.png").rect;
        for (const auto& [name, f] : frames) {
            // `rfind` with position 0 is a starts-with test, so "flameChar0_1.png" is not taken
            // for a frame of flyer 0.
            if (name.rfind("char" + std::to_string(type) + "_", 0) != 0) continue;
            EXPECT_TRUE(f.rect.w == first.w && f.rect.h == first.h) << cls << ": " << name << " differs in size";
        }
    }
    // The far background is one screen, and the menu sheets never hold cave pieces.
    const SheetFrame& bg = frames.at("game_bg_0.png");
    EXPECT_EQ(bg.sheet, "bgTexture");
    EXPECT_EQ(bg.rect.w, cls == "HD" ? 1024 : 480);
    EXPECT_EQ(bg.rect.h, cls == "HD" ? 768 : 320);
    EXPECT_EQ(frames.at("grassUp_0.png").sheet, cls == "HD" ? "parallax_bg_grassUp" : "parallax_bg");
}

TEST_P(ArtResources, ShapesAreSmallConvexInsideTheirPicturesAndSeenByTheFlyer) {
    const std::string cls = GetParam();
    std::vector<std::string> errors;
    const auto frames = readFrames(cls, &errors);
    const auto shapes = readShapes(cls);
    ASSERT_FALSE(shapes.empty()) << cls << ": no shapes in gamePhysics.plist";
    for (const std::string& name : requiredShapes()) {
        auto it = shapes.find(name);
        if (it == shapes.end()) {
            ADD_FAILURE() << cls << ": missing shape " << name;
            continue;
        }
        const ShapeBody& b = it->second;
        // The coins show "coin_N.png" with the shape of "coins_0.png": it must fit those too.
        std::vector<std::string> pictures = {name};
        if (name == "coins_0.png") pictures = {"coins_0.png", "coin_0.png", "coin_1.png", "coin_2.png", "coin_3.png"};
        // An assertion leaves the whole test for this class, so the shapes after this one are not
        // checked.
        ASSERT_FALSE(b.fixtures.empty()) << name;
        for (const ShapeFixture& f : b.fixtures) {
            // Box2D's default filter lets two fixtures touch only if each one's mask contains the
            // other's category. Both bits are therefore needed: 0xA000 passes, 0x8000 alone does
            // not.
            EXPECT_TRUE((f.mask & 0x8000) && (f.mask & 0x2000))
                << cls << ": " << name << " mask 0x" << std::hex << f.mask << " misses the flyer or its sensor";
            if (isCave(name)) {
                EXPECT_NE(f.category, 0x0040u) << name << ": a wall must not be a squeeze partner";
            }
            // Obstacles carry exactly the category that walls are forbidden above, so the two can
            // be told apart by category.
            if (name.rfind("obstacle_", 0) == 0) {
                EXPECT_EQ(f.category, 0x0040u) << name;
            }
            for (const std::string& pic : pictures) {
                const Rect& r = frames.at(pic).rect;
                // Moves the picture's borders into anchor coordinates. For a 200x80 picture
                // anchored at (0,1), x runs from 0 to 200 and y from -80 to 0. The 0.01 of slack
                // absorbs rounding in the plist's decimals.
                const double minX = -b.ax * r.w - 0.01, maxX = (1 - b.ax) * r.w + 0.01;
                const double minY = -b.ay * r.h - 0.01, maxY = (1 - b.ay) * r.h + 0.01;
                if (f.circle) {
                    EXPECT_TRUE(f.cx - f.radius >= minX && f.cx + f.radius <= maxX && f.cy - f.radius >= minY &&
                                f.cy + f.radius <= maxY)
                        << cls << ": circle of " << name << " (r " << f.radius << ") leaves " << pic;
                }
                for (const auto& poly : f.polygons)
                    for (const auto& [x, y] : poly)
                        EXPECT_TRUE(x >= minX && x <= maxX && y >= minY && y <= maxY)
                            << cls << ": " << name << " point {" << x << "," << y << "} outside " << pic;
            }
            // Each fixture needs real geometry of its own kind: a circle with a positive radius,
            // or at least one polygon.
            EXPECT_TRUE(f.circle ? f.radius > 0 : !f.polygons.empty()) << name;
            for (const auto& poly : f.polygons) {
                // Eight is Box2D's default limit on the corners of one polygon, so larger outlines
                // have to be split into several.
                EXPECT_LE(poly.size(), 8u) << cls << ": " << name;
                EXPECT_TRUE(convex(poly)) << cls << ": " << name << " has a non-convex polygon";
            }
        }
    }
}

// The run takes "y - height" (ceiling) and "y + height" (floor) as the lane edge and puts the
// next piece at "x + width": the wall must reach that edge, and every piece must start and end
// at the same height as every other piece of its kind.
TEST_P(ArtResources, CavePiecesReachTheirLaneEdgeAndJoinEachOther) {
    const std::string cls = GetParam();
    std::vector<std::string> errors;
    const auto frames = readFrames(cls, &errors);
    const auto shapes = readShapes(cls);
    std::map<std::string, std::set<long>> endHeights;  // by kind: rounded y at x = 0 and x = w
    for (const std::string& name : requiredShapes()) {
        // Shapes that are missing are reported by the shape test, so they are passed over here.
        if (!isCave(name) || !shapes.count(name)) continue;
        const ShapeBody& b = shapes.at(name);
        const Rect& r = frames.at(name).rect;
        // Ceiling pieces hang from their top left corner and floor pieces stand on their bottom
        // left one. The lane edge at "y - height" or "y + height" depends on this. Exact
        // comparison works because 0 and 1 have no rounding.
        EXPECT_EQ(b.ax, 0.0) << name;
        EXPECT_EQ(b.ay, isCeiling(name) ? 1.0 : 0.0) << name;
        // Starts at the far wrong end, so a piece without any polygon point fails the edge check
        // below.
        double laneMost = isCeiling(name) ? 1e9 : -1e9;
        for (const ShapeFixture& f : b.fixtures)
            for (const auto& poly : f.polygons)
                for (const auto& [x, y] : poly) {
                    // The lane lies below a ceiling and above a floor, so the lowest point counts
                    // for the one and the highest for the other.
                    laneMost = isCeiling(name) ? std::min(laneMost, y) : std::max(laneMost, y);
                    if (std::fabs(x) < 0.01 || std::fabs(x - r.w) < 0.01) {
                        // Points at y = 0 are the corners on the anchor side and say nothing about
                        // the join. For a floor piece 200 wide, (0,0) and (200,0) are ignored,
                        // while (0,50) and (200,50) both insert 500, leaving one height. Any other
                        // polygon corner on an end edge would add a second height, so a wall must
                        // not be split there.
                        if (std::fabs(y) > 0.01)  // not a far corner
                            endHeights[name.substr(0, name.find('_'))].insert(std::lround(y * 10));
                    }
                }
        const double edge = isCeiling(name) ? -r.h : r.h;
        EXPECT_NEAR(laneMost, edge, 0.5) << cls << ": " << name << " does not reach its lane edge";
    }
    // A chain keeps pieces from about -w - width/2 to w + width in use: at most 2 w / width + 2
    // of them, which must fit the smallest pool (7 bare ceiling pieces).
    const double winW = cls == "HD" ? 1024 : 480;
    // In numbers, 2 * 1024 / width + 2 <= 7 asks for at least 409.6 pixels in HD, and 2 * 480 /
    // width + 2 <= 7 for at least 192 in Normal.
    for (const char* name : {"grassUp_0.png", "withoutGrassUp_8.png", "grassDown_0.png", "withoutGrassDown_8.png"})
        EXPECT_LE(2 * winW / frames.at(name).rect.w + 2, 7.0) << cls << ": " << name << " is too narrow for the pools";
    // A kind without any end point has no entry and would slip through the loop below, so all four
    // kinds must be present first.
    ASSERT_EQ(endHeights.size(), 4u);
    for (const auto& [kind, heights] : endHeights)
        EXPECT_EQ(heights.size(), 1u) << cls << ": " << kind << " pieces end at " << heights.size() << " heights";
}

// The game-over name box is 0.15 H tall, centred at 0.77 H, and the score row at 0.7 H reaches
// into its lowest fifth: its picture, drawn at the box's height so the rows meet one to one, is
// clear there, shows only a light wash where the name goes, and a rim at the top.
TEST_P(ArtResources, TheNameBoxIsClearWhereTheResultsReachIntoIt) {
    const std::string cls = GetParam();
    std::vector<std::string> errors;
    const auto frames = readFrames(cls, &errors);
    ASSERT_TRUE(frames.count("boxTransparent.png")) << cls;
    const SheetFrame& f = frames.at("boxTransparent.png");
    const double H = cls == "HD" ? 768 : 320;
    EXPECT_NEAR(0.15 * H, f.rect.h, 1.0) << cls << ": the picture is as tall as the box";
    const std::string png = kResources + "/Sheets/" + cls + "/ButtonsAndIcons/" + f.sheet + ".png";
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(sheet)) << png;
    cairo_surface_flush(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    // Most opaque pixel (0-255) of the rows [top, bottom) and columns [left, right) of the
    // picture, counted from its top-left corner.
    auto alphaIn = [&](int left, int right, int top, int bottom) {
        int most = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto* pixel = reinterpret_cast<const uint32_t*>(data + (f.rect.y + y) * stride) + f.rect.x + x;
                most = std::max(most, int(*pixel >> 24));
            }
        return most;
    };
    const int w = f.rect.w, h = f.rect.h;
    EXPECT_EQ(0, alphaIn(0, w, h - h / 5, h)) << cls << ": the lowest fifth, over the score row";
    EXPECT_LE(alphaIn(w / 3, w - w / 3, h / 5, h - h / 5), 40) << cls << ": behind the name, a light wash at most";
    EXPECT_GE(alphaIn(0, w, 0, h / 10), 160) << cls << ": a rim shows at the top";
    cairo_surface_destroy(sheet);
}

// A warning sign in a picture: the pixels of the sign's own colour (dark or light) connected to
// those in its middle, and what the sign holds: the pixels between its left and right edges, row
// by row, that are of another colour, as groups of touching pixels, top first.
struct Blob {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, pixels = 0;
    double sumX = 0;
    std::map<int, std::pair<double, int>> rows;  // row -> sum of x, count
    double centreX() const { return sumX / pixels; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    /// Mean x of the rows [from, to) (fractions of the height from the top).
    double centreOfRows(double from, double to) const {
        double sum = 0;
        int count = 0;
        for (const auto& [y, row] : rows)
            if (y >= top + from * height() && y < top + to * height()) sum += row.first, count += row.second;
        return count ? sum / count : -1;
    }
};

std::vector<Blob> marksInSign(cairo_surface_t* picture, bool darkSign) {
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    auto isSign = [&](int x, int y) {
        const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
        const double a = (p >> 24) / 255.0;  // premultiplied: lightness over black
        const double lum = (0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255)) / 255.0;
        return a > 0.9 && (darkSign ? lum < 0.3 : lum > 0.85);
    };
    // The sign: flood from its pixels in the middle of the picture's left square.
    std::vector<char> sign(static_cast<size_t>(w * h), 0);
    std::vector<std::pair<int, int>> todo;
    for (int y = int(h * 0.3); y < int(h * 0.7); ++y)
        for (int x = int(h * 0.2); x < int(h * 0.55); ++x)
            if (isSign(x, y)) todo.push_back({x, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= w || y >= h || sign[y * w + x] || !isSign(x, y)) continue;
        sign[y * w + x] = 1;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) todo.push_back({x + dx, y + dy});
    }
    // What it holds, grouped into touching blobs.
    std::vector<char> mark(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (sign[y * w + x]) last = x, first = first < 0 ? x : first;
        for (int x = first + 1; x < last; ++x) mark[y * w + x] = !sign[y * w + x];
    }
    std::vector<Blob> blobs;
    for (int start = 0; start < w * h; ++start) {
        if (!mark[start]) continue;
        Blob blob;
        todo = {{start % w, start / w}};
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (x < 0 || y < 0 || x >= w || y >= h || !mark[y * w + x]) continue;
            mark[y * w + x] = 0;
            blob.left = std::min(blob.left, x), blob.right = std::max(blob.right, x);
            blob.top = std::min(blob.top, y), blob.bottom = std::max(blob.bottom, y);
            blob.pixels += 1, blob.sumX += x;
            blob.rows[y].first += x, blob.rows[y].second += 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) todo.push_back({x + dx, y + dy});
        }
        if (blob.pixels >= 4) blobs.push_back(blob);  // not a speck of an edge's smoothing
    }
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.top < b.top; });
    return blobs;
}

// The stuck warnings' sign holds an upright "!": a bar standing straight over a dot in line with
// it, both inside the sign (a font's "!" leaned over and its dot fell out of the sign).
TEST_P(ArtResources, TheStuckWarningsSignHoldsAnUprightExclamationMark) {
    const std::string cls = GetParam();
    for (auto [file, darkSign] : {std::pair{"thumb_0.png", true}, {"thumb_1.png", false}}) {
        const std::string path = kResources + "/Images/" + cls + "/" + file;
        cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(picture)) << path;
        cairo_surface_flush(picture);
        const double h = cairo_image_surface_get_height(picture);
        const std::vector<Blob> marks = marksInSign(picture, darkSign);
        cairo_surface_destroy(picture);
        const std::string what = cls + " " + file;
        ASSERT_EQ(2u, marks.size()) << what << ": marks inside the sign (a bar and a dot)";
        const Blob& bar = marks[0];
        const Blob& dot = marks[1];
        EXPECT_GE(bar.height(), 2 * bar.width()) << what << ": the bar is " << bar.width() << " x " << bar.height();
        EXPECT_GE(bar.height(), 0.12 * h) << what;
        EXPECT_LT(bar.bottom + 1, dot.top) << what << ": the dot stands apart below the bar";
        EXPECT_NEAR(dot.width(), dot.height(), 1.0 + 0.2 * dot.height()) << what << ": the dot is round";
        const double slant = bar.centreOfRows(0.75, 1.0) - bar.centreOfRows(0.0, 0.25);
        EXPECT_LE(std::fabs(slant), 0.6) << what << ": the bar leans by " << slant << " px over " << bar.height();
        EXPECT_NEAR(bar.centreX(), dot.centreX(), 0.6) << what << ": the dot is in line with the bar";
    }
}

// The engine's loaders read the same files: every frame through the sprite-frame cache and
// every shape through the shape cache, onto a real Box2D body.
TEST_P(ArtResources, EngineLoadersAcceptTheFiles) {
    const std::string cls = GetParam();
    tw::FileUtils& files = tw::FileUtils::getInstance();
    // `FileUtils` and both caches are shared by the whole process, so this test sets the root and
    // paths itself and empties the caches before loading. Otherwise frames left from the HD run
    // could answer for missing Normal ones.
    files.setResourceRoot(kResources);
    std::vector<std::string> paths;
    for (const auto& [dir, name] : sheetsOf(cls)) paths.push_back(dir);
    paths.push_back("Physics/" + cls);
    files.setSearchPaths(paths);
    tw::SpriteFrameCache& frames = tw::SpriteFrameCache::getInstance();
    frames.removeAllSpriteFrames();
    // Only the bare file name is given, so this also checks that the sheet is found through the
    // search paths.
    for (const auto& [dir, name] : sheetsOf(cls))
        EXPECT_GT(frames.addSpriteFramesWithFile(name + ".plist"), 0) << cls << ": " << name;
    for (const std::string& name : requiredFrames()) EXPECT_TRUE(frames.hasSpriteFrame(name)) << cls << ": " << name;
    frames.removeAllSpriteFrames();
    tw::AutoreleasePool::instance().drain();  // the frames were autoreleased by the loader

    tw::ShapeCache& shapes = tw::ShapeCache::getInstance();
    shapes.clear();
    ASSERT_TRUE(shapes.addShapesWithFile("gamePhysics.plist"));
    // The world is never stepped; it only provides real bodies to attach fixtures to, and it frees
    // them when it goes out of scope.
    b2World world(b2Vec2(0, 0));
    for (const std::string& name : requiredShapes()) {
        ASSERT_TRUE(shapes.hasShape(name)) << cls << ": the shape cache skipped " << name;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        shapes.addFixturesToBody(body, name);
        // A body starts with no fixtures, so a non-null list proves that the cache attached at
        // least one.
        EXPECT_NE(body->GetFixtureList(), nullptr) << cls << ": no fixtures for " << name;
    }
    shapes.clear();
    files.setSearchPaths({});
}

// Runs each test once per class and uses the class name as the suffix, so a failure shows at once
// whether it is HD or Normal.
INSTANTIATE_TEST_SUITE_P(BothClasses, ArtResources, ::testing::ValuesIn(kClasses),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
