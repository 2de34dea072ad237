// Fuzz target: the physics-shape loader, then every shape of the file on bodies that collide.
#include <box2d/box2d.h>  // b2World

#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "engine/io/Plist.h"           // tw::Plist::parse
#include "engine/physics/ShapeCache.h"  // tw::ShapeCache
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string bytes = fuzz::text(data, size);
    static const bool rooted = (tw::FileUtils::getInstance().setResourceRoot(fuzz::scratchFolder()), true);
    (void)rooted;
    fuzz::writeFile(fuzz::scratchFolder() + "/gamePhysics.plist", bytes);
    tw::ShapeCache& shapes = tw::ShapeCache::getInstance();
    shapes.clear();
    if (!shapes.addShapesWithFile("gamePhysics.plist")) return 0;

    // The shape names, read the same way, and a pair of overlapping bodies per shape.
    tw::Value root;
    std::string error;
    tw::Plist::parse(bytes, &root, &error);
    b2World world(b2Vec2(0.f, 0.f));
    int added = 0;
    for (const auto& entry : tw::valueForKey(root.asValueMap(), "bodies").asValueMap()) {
        if (++added > 16) break;
        for (float x : {0.f, 0.2f}) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(x, 0.f);
            b2Body* body = world.CreateBody(&def);
            shapes.addFixturesToBody(body, entry.first);
            shapes.anchorPointForShape(entry.first);
        }
    }
    for (int step = 0; step < 3; ++step) world.Step(1.f / 60.f, 8, 1);
    return 0;
}
