// Physics shapes by name, loaded from a shape plist ("gamePhysics.plist"), added as Box2D
// fixtures to bodies. Shape names are sprite-frame names.
#pragma once

#include <box2d/box2d.h>  // b2Body, b2FixtureDef, b2PolygonShape, b2CircleShape

#include <cstdint>        // uint64_t, int64_t

#include <string>         // std::string
#include <unordered_map>  // shapes by name
#include <unordered_set>  // names already reported
#include <vector>         // std::vector

#include "engine/core/Types.h"  // Vec2

namespace tw {

/// Process-wide shape cache. Main thread only.
///
/// File layout: root dict { metadata: { ptm_ratio }, bodies: { name: { anchorpoint "{ax,ay}",
/// fixtures: [ { density, friction, restitution, isSensor, categoryBits, maskBits, groupIndex,
/// and circle { radius, position "{x,y}" } or polygons [ [ "{x,y}", ... ], ... ] } ] } } }.
///
/// Units: the file's lengths are design points relative to the shape's anchor (the body origin
/// sits on the sprite's anchor). The game draws at content scale 1, so points are the pixels of
/// the design size and lengths become metres by dividing by ptm_ratio (32 points per metre).
/// Each device class ships its own file, drawn for its design size.
///
/// Each polygon becomes the convex hull of its points, built here (PolygonBuilder.h) so that no
/// file can reach Box2D's assertions. Bad entries are skipped with one "SHAPES: ..." line each,
/// naming the shape: non-finite numbers or coordinates beyond 1000 m, a hull with fewer than 3
/// or more than 8 corners or without area, a non-positive radius, filter bits outside 16 bits.
///
/// A file is parsed once per process: later requests for the same file (every run asks for
/// "gamePhysics.plist") reuse the parsed shapes, unless the file changed on disk since.
class ShapeCache {
public:
    static ShapeCache& getInstance();

    /// Loads (adding to, or replacing same-named shapes of, what is loaded) the shapes of a plist
    /// found through FileUtils. False, with one log line, when the file is missing or malformed.
    /// The file is parsed on its first request only (see above); asking again for the file
    /// whose shapes are in use costs one stat().
    bool addShapesWithFile(const std::string& plist);
    /// Forgets every shape, every parsed file and the names already reported as unknown.
    void clear();
    /// How many files were parsed since start (tests check the reuse).
    int parseCount() const { return parseCount_; }

    /// Adds the named shape's fixtures to `body`. An unknown name adds nothing and is logged
    /// once per name. Must not be called inside a world step (the world is locked then).
    void addFixturesToBody(b2Body* body, const std::string& shape);
    /// Anchor of the named shape as fractions of its picture; (0.5, 0.5) for an unknown name
    /// (logged once per name).
    Vec2 anchorPointForShape(const std::string& shape);
    bool hasShape(const std::string& shape) const { return shapes_.count(shape) != 0; }
    /// Points per metre of the last loaded file (32 when the file gives none).
    float getPtmRatio() const { return ptmRatio_; }

    /// One fixture of a shape: the fixture settings plus its geometry (a circle or polygons,
    /// each polygon becoming one Box2D fixture with the same settings).
    struct Fixture {
        b2FixtureDef def;  // shape pointer left null; filled in when added to a body
        bool isCircle = false;
        b2CircleShape circle;
        std::vector<b2PolygonShape> polygons;
    };
    struct Shape {
        Vec2 anchor{0.5f, 0.5f};
        std::vector<Fixture> fixtures;
    };

private:
    // What tells a changed file from the one parsed: device, inode, size and modification time.
    struct FileStamp {
        uint64_t device = 0, inode = 0;
        int64_t size = -1, modifiedNs = 0;
        static FileStamp of(const std::string& path);
        bool operator==(const FileStamp& o) const {
            return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
        }
    };
    struct ParsedFile {
        FileStamp stamp;
        float ptmRatio = 32.f;
        std::unordered_map<std::string, Shape> shapes;
    };

    ShapeCache() = default;
    bool parseFile(const std::string& plist, const std::string& path, ParsedFile* out);
    void reportUnknownOnce(const std::string& shape);

    std::unordered_map<std::string, ParsedFile> parsedFiles_;  // by full path
    std::string appliedFile_;  // full path of the file whose shapes shapes_ holds unchanged
    int parseCount_ = 0;
    std::unordered_map<std::string, Shape> shapes_;
    std::unordered_set<std::string> reportedUnknown_;
    float ptmRatio_ = 32.f;
};

}  // namespace tw
