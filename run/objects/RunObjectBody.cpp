// Bodies of the cave's walls, coins and pick-ups.
#include "run/objects/RunObjectBody.h"

#include <box2d/box2d.h>  // b2BodyDef, b2World::CreateBody

#include "engine/physics/ShapeCache.h"  // tw::ShapeCache
#include "engine/render/Sprite.h"       // tw::Sprite::setAnchorPoint
#include "run/objects/Meters.h"         // run::toMeters
#include "run/objects/UserData.h"       // UserData
#include "run/state/RunContext.h"       // run::RunContext

namespace run {

b2Body* createObjectBody(const RunContext& run, UserData* record, tw::Vec2 position,
                         const std::string& shape) {
    b2BodyDef def;
    def.type = b2_kinematicBody;  // carried to its sprite by velocity (run/objects/BodyFollow.h)
    def.allowSleep = false;
    def.position = toMeters(position);
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);
    record->retain();  // held by the body until tick destroys it
    b2Body* body = run.world->CreateBody(&def);
    tw::ShapeCache& shapes = run.shapeCache();
    shapes.addFixturesToBody(body, shape);
    if (tw::Sprite* sprite = record->getSprite()) sprite->setAnchorPoint(shapes.anchorPointForShape(shape));
    return body;
}

}  // namespace run
