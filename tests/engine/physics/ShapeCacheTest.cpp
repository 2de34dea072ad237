// Shape loading onto real Box2D bodies: geometry in metres, fixture settings, filters, anchors,
// the skipping of malformed entries (including ones Box2D would abort on) and the reuse of a
// parsed file.
#include "engine/physics/ShapeCache.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"        // Log::recentLines
#include "engine/io/FileUtils.h"    // FileUtils
#include "engine/physics/PolygonBuilder.h"  // buildConvexPolygon
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

// Loads shape descriptions from property lists in a temporary directory, hangs them on bodies in a
// real Box2D world and inspects the resulting fixtures, contacts and log lines. Each test first
// writes or reuses a file, then calls addShapesWithFile, and only then addFixturesToBody, which
// looks a shape up by name. The cache, the file lookup and the recent log are shared by the whole
// process, so the test class resets them around each test. This first list holds two good shapes
// and one whose entries are nearly all faulty.
const char kShapes[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>
 <key>bodies</key><dict>
  <key>obstacle.png</key><dict>
   <key>anchorpoint</key><string>{0.25,0.75}</string>
   <key>fixtures</key><array>
    <dict>
     <key>density</key><real>2</real><key>friction</key><real>0.5</real><key>restitution</key><real>0.1</real>
     <key>isSensor</key><false/>
     <key>categoryBits</key><integer>64</integer><key>maskBits</key><integer>40960</integer>
     <key>groupIndex</key><integer>-3</integer>
     <key>polygons</key><array>
      <array><string>{0,0}</string><string>{64,0}</string><string>{64,32}</string><string>{0,32}</string></array>
      <array><string>{0,32}</string><string>{32,64}</string><string>{0,64}</string></array>
     </array>
    </dict>
   </array>
  </dict>
  <key>coins_0.png</key><dict>
   <key>anchorpoint</key><string>{0.5,0.5}</string>
   <key>fixtures</key><array>
    <dict><key>isSensor</key><true/><key>categoryBits</key><integer>2</integer>
     <key>circle</key><dict><key>radius</key><real>16</real><key>position</key><string>{32,-32}</string></dict></dict>
   </array>
  </dict>
  <key>broken.png</key><dict>
   <key>anchorpoint</key><string>{0.5,0.5}</string>
   <key>fixtures</key><array>
    <dict><key>polygons</key><array>
      <array><string>{0,0}</string><string>{32,0}</string></array>
      <array><string>{0,0}</string><string>{9,0}</string><string>{9,1}</string><string>{8,2}</string><string>{7,3}</string>
             <string>{6,4}</string><string>{5,5}</string><string>{4,5}</string><string>{0,3}</string></array>
      <array><string>{0,0}</string><string>{32,0}</string><string>{8,8}</string><string>{0,32}</string></array>
      <array><string>{0,0}</string><string>{nan,0}</string><string>{0,32}</string></array>
      <array><string>{0,0}</string><string>{16,0}</string><string>{32,0}</string></array>
      <array><string>{0,0}</string><string>{32,0}</string><string>{0,32}</string></array>
    </array></dict>
    <dict><key>categoryBits</key><integer>70000</integer>
     <key>polygons</key><array><array><string>{0,0}</string><string>{32,0}</string><string>{0,32}</string></array></array></dict>
    <dict><key>density</key><string>lots</string>
     <key>circle</key><dict><key>radius</key><real>4</real></dict></dict>
    <dict><key>circle</key><dict><key>radius</key><real>-4</real></dict></dict>
   </array>
  </dict>
 </dict>
</dict></plist>)";

// Gives each test its own directory and world, while the cache is the process-wide one. TearDown
// runs before the members are destroyed, so the search settings stop pointing at the directory
// before it is deleted.
class ShapeCacheTest : public ::testing::Test {
protected:
    // With the root at the temporary directory and one search path below it, tests can ask for
    // files by bare name. The file is only written here, not loaded, so each test decides when
    // parsing happens. The log is cleared last to keep setup messages out of the tests' line
    // counts.
    void SetUp() override {
        FileUtils::getInstance().setResourceRoot(dir.path());
        FileUtils::getInstance().setSearchPaths({"Physics/HD"});
        dir.write("Physics/HD/gamePhysics.plist", kShapes);
        cache.clear();
        Log::clearRecent();
    }
    // Undoes the process-wide settings, otherwise later tests would look for files under a
    // directory that no longer exists.
    void TearDown() override {
        cache.clear();
        FileUtils::getInstance().setSearchPaths({});
        FileUtils::getInstance().setResourceRoot(".");
    }
    // The world owns the body and frees it when the world is destroyed, so tests never delete it.
    // Sleeping is turned off because Box2D skips contact updates between bodies that are both
    // asleep.
    b2Body* makeBody(b2Vec2 position) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = position;
        def.allowSleep = false;
        return world.CreateBody(&def);
    }
    static std::vector<b2Fixture*> fixturesOf(b2Body* body) {
        std::vector<b2Fixture*> all;
        // Inserting at the front reverses Box2D's list, so index 0 is the first polygon of the
        // file. Tests rely on this when they address fixtures by index.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) all.insert(all.begin(), f);
        return all;  // Box2D lists the newest first; this is creation order
    }

    tw_test::TempDir dir;
    ShapeCache& cache = ShapeCache::getInstance();
    // Without gravity, bodies stay where a test puts them when the world is stepped.
    b2World world{b2Vec2(0.f, 0.f)};
};

// Follows one fixture entry with two polygons through to Box2D. Density, friction, filter and the
// rest are written once in the file but must appear on both resulting fixtures.
TEST_F(ShapeCacheTest, PolygonFixturesCarryTheirSettingsInMetres) {
    ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    // The ratio comes from the file's metadata and divides every length: 64 points / 32 = 2 m.
    EXPECT_FLOAT_EQ(cache.getPtmRatio(), 32.f);
    b2Body* body = makeBody(b2Vec2(0, 0));
    cache.addFixturesToBody(body, "obstacle.png");
    std::vector<b2Fixture*> fixtures = fixturesOf(body);
    ASSERT_EQ(fixtures.size(), 2u) << "one Box2D fixture per polygon";
    for (b2Fixture* f : fixtures) {
        EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.1f);
        EXPECT_FALSE(f->IsSensor());
        // The file writes the bits in decimal: 64 is 0x0040 and 40960 is 0xA000.
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0040);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xA000);
        EXPECT_EQ(f->GetFilterData().groupIndex, -3);
    }
    b2AABB box;
    fixtures[0]->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    // Box2D grows a polygon's bounding box by its polygon radius on each side, so the expected
    // bounds are the corners 0, 2 and 1 shifted outwards by that amount.
    const float skin = b2_polygonRadius;
    EXPECT_NEAR(box.lowerBound.x, 0.f - skin, 1e-5);
    EXPECT_NEAR(box.upperBound.x, 2.f + skin, 1e-5) << "64 points = 2 m";
    EXPECT_NEAR(box.upperBound.y, 1.f + skin, 1e-5);
    // The second polygon is the triangle; a count of 3 also confirms the order of creation.
    EXPECT_EQ(static_cast<b2PolygonShape*>(fixtures[1]->GetShape())->m_count, 3);
    EXPECT_EQ(cache.anchorPointForShape("obstacle.png"), Vec2(0.25f, 0.75f));
}

// The circle's radius and centre go through the same division by 32: radius 16 becomes 0.5 m and
// the centre {32,-32} becomes (1, -1). The negative y must keep its sign.
TEST_F(ShapeCacheTest, CircleFixtureAndSensorFlag) {
    ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    b2Body* coin = makeBody(b2Vec2(0, 0));
    cache.addFixturesToBody(coin, "coins_0.png");
    std::vector<b2Fixture*> fixtures = fixturesOf(coin);
    ASSERT_EQ(fixtures.size(), 1u);
    ASSERT_EQ(fixtures[0]->GetType(), b2Shape::e_circle);
    const b2CircleShape* circle = static_cast<b2CircleShape*>(fixtures[0]->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 1.f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -1.f);
    EXPECT_TRUE(fixtures[0]->IsSensor());
    EXPECT_EQ(fixtures[0]->GetFilterData().maskBits, 0xFFFF) << "absent mask collides with everything";
    EXPECT_EQ(cache.anchorPointForShape("coins_0.png"), Vec2(0.5f, 0.5f));
}

// Box2D lets two fixtures meet only if each one's mask contains the other's category. The
// obstacle's group index of -3 plays no part, as it differs from the probes' default of 0. For the
// probes, 0xA000 & 0x2000 is nonzero while 0xA000 & 0x0001 is 0.
TEST_F(ShapeCacheTest, FilterBitsDecideWhichOverlapsTouch) {
    ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    // The obstacle (category 0x0040, mask 0xA000) overlaps a probe of category 0x2000 and one
    // of category 0x0001; only the first pair may make a contact.
    b2Body* obstacle = makeBody(b2Vec2(0, 0));
    cache.addFixturesToBody(obstacle, "obstacle.png");
    // The probe keeps the default mask, which accepts every category, so the obstacle's mask alone
    // decides. Its box spans 0.3 to 0.7 m on both axes, well inside the 2 by 1 m obstacle.
    // CreateFixture clones the shape, so the local box may go out of scope.
    auto probe = [&](uint16 category) {
        b2Body* body = makeBody(b2Vec2(0.5f, 0.5f));
        b2PolygonShape box;
        box.SetAsBox(0.2f, 0.2f);
        b2FixtureDef def;
        def.shape = &box;
        def.isSensor = true;
        def.filter.categoryBits = category;
        body->CreateFixture(&def);
        return body;
    };
    b2Body* squeezeSensor = probe(0x2000);
    b2Body* other = probe(0x0001);
    // Contacts are created and evaluated during a step; before it the contact list would be empty.
    world.Step(1.f / 60.f, 8, 1);
    auto touching = [&](b2Body* a, b2Body* b) {
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            b2Body* x = c->GetFixtureA()->GetBody();
            b2Body* y = c->GetFixtureB()->GetBody();
            // Box2D may store the pair in either order. IsTouching is needed because a contact
            // already exists when only the bounding boxes overlap. Comparing both bodies also
            // leaves out the contact between the two probes, which sit at the same place.
            if (((x == a && y == b) || (x == b && y == a)) && c->IsTouching()) return true;
        }
        return false;
    };
    EXPECT_TRUE(touching(obstacle, squeezeSensor));
    EXPECT_FALSE(touching(obstacle, other));
}

// The broken shape holds one fault per entry, and the indices in the messages are positions in the
// file, counting skipped entries too. A bad polygon costs only itself, whereas a bad setting costs
// the whole fixture: 70000 does not fit the 16 category bits, so its otherwise good triangle is
// dropped.
TEST_F(ShapeCacheTest, MalformedEntriesAreSkippedEachWithOneLine) {
    ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    std::string lines = Log::recentLines();
    // Polygon 1 has nine corners, one over Box2D's usual limit of 8. In polygon 2 the corner {8,8}
    // lies inside the line from {32,0} to {0,32} and makes a dent. Polygon 4 has all three points
    // on one line.
    for (const char* expected : {"fixture 0 polygon 0 skipped: fewer than 3 vertices", "fixture 0 polygon 1 skipped: more than 8 vertices",
                                 "fixture 0 polygon 2 skipped: not convex", "fixture 0 polygon 3 skipped: bad point",
                                 "fixture 0 polygon 4 skipped: no area", "fixture 1 skipped: bad categoryBits",
                                 "fixture 2 skipped: bad density", "fixture 3 skipped: circle radius"})
        EXPECT_NE(lines.find(std::string("SHAPES: broken.png ") + expected), std::string::npos)
            << "missing \"" << expected << "\" in:\n" << lines;
    b2Body* body = makeBody(b2Vec2(0, 0));
    cache.addFixturesToBody(body, "broken.png");
    ASSERT_EQ(fixturesOf(body).size(), 1u) << "only the one good triangle remains";
    EXPECT_EQ(static_cast<b2PolygonShape*>(fixturesOf(body)[0]->GetShape())->m_count, 3);
}

// Two attempts to add the shape and one anchor query must together give a single log line. The log
// is cleared after loading because the broken shape's messages would otherwise break the exact
// comparison.
TEST_F(ShapeCacheTest, UnknownShapeAddsNothingAndIsReportedOnce) {
    ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    Log::clearRecent();
    b2Body* body = makeBody(b2Vec2(0, 0));
    cache.addFixturesToBody(body, "ghost.png");
    cache.addFixturesToBody(body, "ghost.png");
    // An unknown shape gets the centre as its anchor.
    EXPECT_EQ(cache.anchorPointForShape("ghost.png"), Vec2(0.5f, 0.5f));
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(Log::recentLines(), "SHAPES: unknown shape ghost.png\n");
}

// Covers a file that does not exist, one whose top level is an array instead of a dictionary, and
// one cut off in the middle. Each must return false and log exactly one line.
TEST_F(ShapeCacheTest, MissingOrMalformedFileLoadsNothing) {
    dir.write("Physics/HD/notShapes.plist", "<plist><array/></plist>");
    dir.write("Physics/HD/torn.plist", "<plist><dict><key>bodies</key>");
    for (const char* name : {"absent.plist", "notShapes.plist", "torn.plist"}) {
        Log::clearRecent();
        EXPECT_FALSE(cache.addShapesWithFile(name)) << name;
        std::string lines = Log::recentLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(lines.rfind("SHAPES: ", 0), 0u) << lines;
    }
    // The good file is on disk but was never requested, so its shapes must not be present either.
    EXPECT_FALSE(cache.hasShape("obstacle.png"));
}

// Polygons that passed the old checks and then aborted the game inside b2PolygonShape::Set.
const char kAbortingShapes[] = R"(<plist><dict><key>bodies</key><dict>
  <key>huge.png</key><dict><key>fixtures</key><array><dict><key>polygons</key><array>
   <array><string>{1.5904e32,-2.5696e32}</string><string>{6.368e31,-2.0704e32}</string><string>{3.584e31,-1.7408e32}</string></array>
   <array><string>{0,0}</string><string>{32,0}</string><string>{0,32}</string></array>
  </array></dict></array></dict>
  <key>looping.png</key><dict><key>fixtures</key><array><dict><key>polygons</key><array>
   <array><string>{2.704e32,-3.68e31}</string><string>{2.8352e32,-4.032e31}</string><string>{5.856e31,-3.0592e32}</string>
          <string>{8.288e31,-2.56e31}</string><string>{-2.0672e32,-7.04e31}</string></array>
  </array></dict></array></dict>
  <key>far.png</key><dict><key>fixtures</key><array><dict><key>polygons</key><array>
   <array><string>{0,0}</string><string>{40000,0}</string><string>{0,32}</string></array>
  </array></dict><dict><key>circle</key><dict><key>radius</key><real>8</real><key>position</key><string>{1e9,0}</string></dict></dict>
  </array></dict>
</dict></dict></plist>)";

// Coordinates near 1e32 are finite, yet their products overflow a float, so a check for finite
// input alone does not catch them. Shapes with such values, or with points very far away, must be
// refused while loading, where the shape's name can still be logged.
TEST_F(ShapeCacheTest, PolygonsBox2DWouldAbortOnAreSkippedWithTheShapesName) {
    dir.write("Physics/HD/aborting.plist", kAbortingShapes);
    ASSERT_TRUE(cache.addShapesWithFile("aborting.plist"));
    const std::string lines = Log::recentLines();
    // The looping shape has a line for the fixture as well, because its only polygon was refused
    // and nothing is left. The far shape shows that a circle's position is checked too.
    for (const char* expected : {"SHAPES: huge.png fixture 0 polygon 0 skipped", "SHAPES: looping.png fixture 0 polygon 0 skipped",
                                 "SHAPES: looping.png fixture 0 skipped", "SHAPES: far.png fixture 0 polygon 0 skipped",
                                 "SHAPES: far.png fixture 1 skipped"})
        EXPECT_NE(lines.find(expected), std::string::npos) << "missing \"" << expected << "\" in:\n" << lines;
    b2Body* body = makeBody(b2Vec2(0, 0));
    // All three shapes go onto one body, so the count of one below also proves that the looping
    // and far shapes added nothing.
    for (const char* name : {"huge.png", "looping.png", "far.png"}) cache.addFixturesToBody(body, name);
    ASSERT_EQ(fixturesOf(body).size(), 1u) << "the good triangle beside the huge one stays";
    world.Step(1.f / 60.f, 8, 1);  // and the world goes on
}

// Uses Box2D's own Set as the reference for buildConvexPolygon. The inputs are all ones Set
// accepts, since it would abort on degenerate ones.
TEST_F(ShapeCacheTest, BuiltPolygonsMatchWhatBox2DMakesOfGoodOnes) {
    const std::vector<std::vector<b2Vec2>> polygons = {
        {{0, 0}, {2, 0}, {2, 1}, {0, 1}},
        {{0, 1}, {0, 0}, {2, 0}, {2, 1}},                      // clockwise and rotated
        {{0, 0}, {1, 0}, {2, 0}, {2, 2}},                      // a corner in the middle of an edge
        {{-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}, {1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}},
        {{0.1f, 0.1f}, {0.2f, 0.1f}, {0.15f, 0.2f}},           // small, away from the origin
    };
    for (const auto& points : polygons) {
        b2PolygonShape ours, box2d;
        std::string problem;
        ASSERT_TRUE(buildConvexPolygon(points, &ours, &problem)) << problem;
        box2d.Set(points.data(), static_cast<int32>(points.size()));
        // The count can be lower than the number of input points: in the third polygon {1,0} lies
        // on the edge from {0,0} to {2,0}, so four points become three corners.
        ASSERT_EQ(ours.m_count, box2d.m_count);
        EXPECT_NEAR(ours.m_centroid.x, box2d.m_centroid.x, 1e-5f);
        EXPECT_NEAR(ours.m_centroid.y, box2d.m_centroid.y, 1e-5f);
        b2MassData oursMass, box2dMass;
        // With a density of 1 the mass equals the area in square metres.
        ours.ComputeMass(&oursMass, 1.f);
        box2d.ComputeMass(&box2dMass, 1.f);
        EXPECT_NEAR(oursMass.mass, box2dMass.mass, 1e-5f);
        // Each corner is looked up together with its normal, because a right corner paired with
        // the wrong edge's normal would still be a wrong polygon. The limit applies to squared
        // distance, so 1e-10 allows about 1e-5.
        for (int i = 0; i < ours.m_count; ++i) {  // same corners and normals, perhaps from another start
            bool found = false;
            for (int j = 0; j < box2d.m_count; ++j)
                found = found || (b2DistanceSquared(ours.m_vertices[i], box2d.m_vertices[j]) < 1e-10f &&
                                  b2DistanceSquared(ours.m_normals[i], box2d.m_normals[j]) < 1e-10f);
            EXPECT_TRUE(found) << "corner " << i;
        }
    }
}

// The counter is compared with its value at the start, as the cache outlives single tests. It goes
// up by 1 for the first file, by 1 for the other file and by 1 after the edit; the repeated loads
// and the return to the first file add nothing.
TEST_F(ShapeCacheTest, AFileIsParsedOnceAndReusedUntilItChanges) {
    const int before = cache.parseCount();
    for (int run = 0; run < 3; ++run) ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    EXPECT_EQ(cache.parseCount(), before + 1) << "three runs, one parse";

    // Another file's shapes of the same name take over; asking for the first again restores its
    // shapes without parsing it again.
    dir.write("Physics/HD/other.plist",
              "<plist><dict><key>bodies</key><dict><key>obstacle.png</key><dict><key>anchorpoint</key>"
              "<string>{0.1,0.1}</string></dict></dict></dict></plist>");
    ASSERT_TRUE(cache.addShapesWithFile("other.plist"));
    EXPECT_EQ(cache.anchorPointForShape("obstacle.png"), Vec2(0.1f, 0.1f));
    // The latest request wins even when it needs no parsing, so a reused file must still put its
    // shapes back over those of the other file.
    ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    EXPECT_EQ(cache.anchorPointForShape("obstacle.png"), Vec2(0.25f, 0.75f));
    EXPECT_EQ(cache.parseCount(), before + 2);

    // A file changed on disk is read again.
    std::string changed = kShapes;
    // Both texts are 11 characters long, so the replacement alone would leave the size unchanged;
    // the newline added on writing makes the file differ in size too.
    changed.replace(changed.find("{0.25,0.75}"), 11, "{0.50,0.50}");
    dir.write("Physics/HD/gamePhysics.plist", changed + "\n");
    ASSERT_TRUE(cache.addShapesWithFile("gamePhysics.plist"));
    EXPECT_EQ(cache.parseCount(), before + 3);
    EXPECT_EQ(cache.anchorPointForShape("obstacle.png"), Vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace tw
