// Shape plist loading with validation of every fixture, and fixture creation on bodies.
#include "engine/physics/ShapeCache.h"

#include <sys/stat.h>  // stat

#include <cmath>  // std::isfinite, std::fabs, std::floor, NAN

#include "engine/core/Log.h"                 // tw::logLine
#include "engine/io/FileUtils.h"             // FileUtils::resolvePath
#include "engine/io/Plist.h"                 // Plist::readFile
#include "engine/io/Value.h"                 // Value, parsePoint
#include "engine/physics/PolygonBuilder.h"  // buildConvexPolygon, kMaxShapeCoordinate

namespace tw {

namespace {

// Turns a shape plist into Box2D geometry in metres and attaches it to bodies by name.
// addShapesWithFile compares the file's stamp with the one kept from its last parse, calls
// parseFile when they differ, and copies the result into shapes_, which the look-ups read.
// parseFile passes each fixture entry to parseFixture, so a bad entry is dropped while the rest of
// its body stays. Load a file before asking for its shapes: an unknown name gets no fixtures and a
// centred anchor.
constexpr float kDefaultPtmRatio = 32.f;

// Reads an optional number: absent gives `fallback`; present but not a finite number fails.
bool readNumber(const ValueMap& dict, const char* key, float fallback, float* out) {
    const Value& value = valueForKey(dict, key);
    if (value.isNull()) { *out = fallback; return true; }
    // NAN as the fallback makes text such as "abc" or a nested list fail the finite check below
    // instead of passing as a real number.
    float number = value.asFloat(NAN);
    if (!std::isfinite(number)) return false;
    *out = number;
    return true;
}

// Reads an optional integer in [low, high]; absent gives `fallback`.
bool readInteger(const ValueMap& dict, const char* key, int fallback, int low, int high, int* out) {
    const Value& value = valueForKey(dict, key);
    if (value.isNull()) { *out = fallback; return true; }
    // Read as a double, which holds each 32-bit int exactly, so 3.0 passes and 3.5 fails. The
    // range is tested before the cast because converting an out-of-range double to int is
    // undefined.
    double number = value.asDouble(NAN);
    if (!std::isfinite(number) || number != std::floor(number) || number < low || number > high) return false;
    *out = static_cast<int>(number);
    return true;
}

// Parses one fixture entry; false (with `problem` set) to skip it. Bad polygons inside an
// otherwise good fixture are skipped one by one, each logged.
bool parseFixture(const std::string& shapeName, size_t index, const ValueMap& dict, float ptm,
                  ShapeCache::Fixture* fixture, std::string* problem) {
    float density = 0.f, friction = 0.2f, restitution = 0.f;
    // A missing density gives 0, which is accepted; only negative or unreadable values reject the
    // fixture. Friction and restitution follow the same pattern.
    if (!readNumber(dict, "density", 0.f, &density) || density < 0.f) { *problem = "bad density"; return false; }
    if (!readNumber(dict, "friction", 0.2f, &friction) || friction < 0.f) { *problem = "bad friction"; return false; }
    if (!readNumber(dict, "restitution", 0.f, &restitution) || restitution < 0.f) {
        *problem = "bad restitution";
        return false;
    }
    // These defaults match Box2D's own filter: category 1, colliding with all categories, in no
    // group.
    int category = 1, mask = 0xFFFF, group = 0;
    if (!readInteger(dict, "categoryBits", 1, 0, 0xFFFF, &category)) { *problem = "bad categoryBits"; return false; }
    if (!readInteger(dict, "maskBits", 0xFFFF, 0, 0xFFFF, &mask)) { *problem = "bad maskBits"; return false; }
    if (!readInteger(dict, "groupIndex", 0, -32768, 32767, &group)) { *problem = "bad groupIndex"; return false; }

    b2FixtureDef& def = fixture->def;
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = valueForKey(dict, "isSensor").asBool(false);
    // The ranges checked above fit these 16-bit types, so the narrowing casts keep the value.
    def.filter.categoryBits = static_cast<uint16>(category);
    def.filter.maskBits = static_cast<uint16>(mask);
    def.filter.groupIndex = static_cast<int16>(group);

    // A circle dictionary takes precedence: the function returns from this branch, and "polygons"
    // in the same entry is not read.
    const Value& circle = valueForKey(dict, "circle");
    if (circle.isDict()) {
        float radius = 0.f;
        Vec2 position;
        const std::string positionText = stringForKey(circle.asValueMap(), "position", "{0,0}");
        // A missing radius falls back to 0 and is then rejected here, so a circle has to state its
        // radius.
        if (!readNumber(circle.asValueMap(), "radius", 0.f, &radius) || !(radius > 0.f)) {
            *problem = "circle radius is not a positive number";
            return false;
        }
        // The limit applies to metres, after the division: at 32 points per metre, a position of
        // 32000 points is just accepted.
        if (!parsePoint(positionText, &position) || std::fabs(position.x / ptm) > kMaxShapeCoordinate ||
            std::fabs(position.y / ptm) > kMaxShapeCoordinate || radius / ptm > kMaxShapeCoordinate) {
            *problem = "bad circle position or size";
            return false;
        }
        fixture->isCircle = true;
        fixture->circle.m_radius = radius / ptm;
        fixture->circle.m_p.Set(position.x / ptm, position.y / ptm);
        return true;
    }

    const ValueVector& polygons = valueForKey(dict, "polygons").asValueVector();
    for (size_t p = 0; p < polygons.size(); ++p) {
        std::vector<b2Vec2> points;
        std::string polygonIssue;
        // For a non-array, asValueVector gives the shared empty list, so the loop below does not
        // run and this message survives.
        if (!polygons[p].isArray()) polygonIssue = "not a list of points";
        for (const Value& pointValue : polygons[p].asValueVector()) {
            Vec2 point;
            if (!parsePoint(pointValue.asString(), &point)) { polygonIssue = "bad point \"" + pointValue.asString() + "\""; break; }
            // Points become metres here, before the hull is built, because the builder's
            // coordinate limit and weld distance are in metres. At 32 points per metre, "{16,-8}"
            // becomes (0.5, -0.25).
            points.emplace_back(point.x / ptm, point.y / ptm);
        }
        b2PolygonShape polygon;
        // The returned bool can be ignored: each false return also sets polygonIssue, which is
        // tested next.
        if (polygonIssue.empty()) buildConvexPolygon(points, &polygon, &polygonIssue);
        if (!polygonIssue.empty()) {
            logLine("SHAPES: %s fixture %zu polygon %zu skipped: %s", shapeName.c_str(), index, p,
                    polygonIssue.c_str());
            continue;
        }
        fixture->polygons.push_back(polygon);
    }
    // Skipped polygons reject the fixture only when none is left; with one good polygon out of
    // three, the fixture is kept with that one.
    if (fixture->polygons.empty()) { *problem = "no usable circle or polygon"; return false; }
    return true;
}

}  // namespace

ShapeCache& ShapeCache::getInstance() {
    static ShapeCache instance;
    return instance;
}

// Dropping parsedFiles_ makes the next request read the file again even if it is unchanged.
// parseCount_ is kept, as it counts since process start.
void ShapeCache::clear() {
    shapes_.clear();
    reportedUnknown_.clear();
    parsedFiles_.clear();
    appliedFile_.clear();
    ptmRatio_ = kDefaultPtmRatio;
}

bool ShapeCache::addShapesWithFile(const std::string& plist) {
    const std::string path = FileUtils::getInstance().resolvePath(plist);
    if (path.empty()) {
        logLine("SHAPES: cannot find %s", plist.c_str());
        return false;
    }
    // The stamp is taken before reading, so a file modified during the parse differs from its
    // stored stamp at the next request and is parsed again.
    const FileStamp stamp = FileStamp::of(path);
    auto parsed = parsedFiles_.find(path);
    if (parsed == parsedFiles_.end() || !(parsed->second.stamp == stamp)) {
        ParsedFile file;
        // On failure nothing has been stored yet: the shapes in use and an earlier good parse of
        // this path stay as they were.
        if (!parseFile(plist, path, &file)) return false;
        file.stamp = stamp;
        parsed = parsedFiles_.insert_or_assign(path, std::move(file)).first;
        // Without this, a changed file whose path is still the applied one would return early
        // below and its new shapes would not reach shapes_.
        appliedFile_.clear();
    }
    // Every run asks for the same file: its shapes are already the ones in use.
    if (appliedFile_ == path) return true;
    // Shapes of other files stay unless a name matches. Loading file A, then B, then A again
    // copies A's shapes back without a new parse, because appliedFile_ names only the latest file.
    for (const auto& entry : parsed->second.shapes) {
        shapes_[entry.first] = entry.second;
        reportedUnknown_.erase(entry.first);
    }
    // Shapes already loaded are in metres by their own file's ratio, so changing this value does
    // not rescale them.
    ptmRatio_ = parsed->second.ptmRatio;
    appliedFile_ = path;
    return true;
}

bool ShapeCache::parseFile(const std::string& plist, const std::string& path, ParsedFile* out) {
    Value root;
    std::string error;
    if (!Plist::readFile(path, &root, &error)) {
        logLine("SHAPES: %s", error.c_str());
        return false;
    }
    // A root that is not a dictionary reads as an empty map, so it ends in the "bodies" error
    // below too.
    const Value& bodies = valueForKey(root.asValueMap(), "bodies");
    if (!bodies.isDict()) {
        logLine("SHAPES: %s has no \"bodies\" dictionary", plist.c_str());
        return false;
    }
    const ValueMap& metadata = valueForKey(root.asValueMap(), "metadata").asValueMap();
    // A missing or unconvertible ratio gives the default silently; zero, negative and non-finite
    // numbers reach the logged check. The result has to be positive, as parseFixture divides by
    // it.
    float ptm = valueForKey(metadata, "ptm_ratio").asFloat(kDefaultPtmRatio);
    if (!std::isfinite(ptm) || ptm <= 0.f) {
        logLine("SHAPES: %s has a bad ptm_ratio; using %g", plist.c_str(), double(kDefaultPtmRatio));
        ptm = kDefaultPtmRatio;
    }
    out->ptmRatio = ptm;

    size_t fixtureCount = 0;
    for (const auto& entry : bodies.asValueMap()) {
        const std::string& name = entry.first;
        const ValueMap& body = entry.second.asValueMap();
        Shape shape;
        const Value& anchor = valueForKey(body, "anchorpoint");
        if (!parsePoint(anchor.asString(), &shape.anchor)) {
            logLine("SHAPES: %s has a bad anchorpoint \"%s\"; using {0.5,0.5}", name.c_str(), anchor.asString().c_str());
            shape.anchor = Vec2(0.5f, 0.5f);
        }
        const ValueVector& fixtures = valueForKey(body, "fixtures").asValueVector();
        for (size_t i = 0; i < fixtures.size(); ++i) {
            Fixture fixture;
            std::string problem;
            // An entry that is not a dictionary reads as an empty map and is rejected for having
            // no geometry.
            if (!parseFixture(name, i, fixtures[i].asValueMap(), ptm, &fixture, &problem)) {
                logLine("SHAPES: %s fixture %zu skipped: %s", name.c_str(), i, problem.c_str());
                continue;
            }
            // Counts the Box2D fixtures to be created: a circle is 1, an entry with three polygons
            // is 3. This has to precede the move below, which takes the polygons away.
            fixtureCount += fixture.isCircle ? 1 : fixture.polygons.size();
            shape.fixtures.push_back(std::move(fixture));
        }
        // Stored even when all its fixtures were skipped, so the name is known and its anchor can
        // be used.
        out->shapes[name] = std::move(shape);
    }
    ++parseCount_;
    logInfo("SHAPES: loaded %s (%zu shapes, %zu fixtures)", plist.c_str(), bodies.asValueMap().size(), fixtureCount);
    return true;
}

ShapeCache::FileStamp ShapeCache::FileStamp::of(const std::string& path) {
    struct stat info;
    FileStamp stamp;
    // A failed stat returns the default stamp with size -1, which differs from that of a file that
    // could be examined.
    if (::stat(path.c_str(), &info) != 0) return stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<int64_t>(info.st_size);
    // Seconds are widened to 64 bits before multiplying, so a 32-bit time type cannot overflow. 5
    // s and 7 ns give 5000000007.
    stamp.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

void ShapeCache::reportUnknownOnce(const std::string& shape) {
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // name.
    if (reportedUnknown_.insert(shape).second) logLine("SHAPES: unknown shape %s", shape.c_str());
}

void ShapeCache::addFixturesToBody(b2Body* body, const std::string& shapeName) {
    if (!body) {
        logLine("SHAPES: no body to add %s to", shapeName.c_str());
        return;
    }
    // Box2D asserts that the world is unlocked when a fixture is created, so a call from a contact
    // callback is turned away here.
    if (body->GetWorld()->IsLocked()) {
        logLine("SHAPES: cannot add %s during a world step", shapeName.c_str());
        return;
    }
    auto found = shapes_.find(shapeName);
    if (found == shapes_.end()) {
        reportUnknownOnce(shapeName);
        return;
    }
    for (const Fixture& fixture : found->second.fixtures) {
        // A copy of the settings, so the shape pointer set below does not end up in the cached
        // definition.
        b2FixtureDef def = fixture.def;
        if (fixture.isCircle) {
            // The pointer only has to last for the call: CreateFixture clones the shape, so later
            // changes to the cache do not affect the body.
            def.shape = &fixture.circle;
            body->CreateFixture(&def);
            continue;
        }
        for (const b2PolygonShape& polygon : fixture.polygons) {
            def.shape = &polygon;
            body->CreateFixture(&def);
        }
    }
}

Vec2 ShapeCache::anchorPointForShape(const std::string& shapeName) {
    auto found = shapes_.find(shapeName);
    if (found == shapes_.end()) {
        reportUnknownOnce(shapeName);
        return Vec2(0.5f, 0.5f);
    }
    return found->second.anchor;
}

}  // namespace tw
