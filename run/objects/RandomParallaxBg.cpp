// Cave-wall pieces and the far background.
#include "run/objects/RandomParallaxBg.h"

#include <box2d/box2d.h>  // b2World, b2BodyDef

#include "engine/core/Director.h"          // tw::Director (window size)
#include "engine/core/Log.h"               // tw::logLine
#include "engine/render/Sprite.h"          // tw::Sprite
#include "engine/render/SpriteBatchNode.h" // tw::SpriteBatchNode
#include "engine/physics/ShapeCache.h"     // tw::ShapeCache
#include "profile/Utility.h"               // Utility::isIPad
#include "run/objects/RunSprites.h"         // run::spriteWithFrame
#include "run/objects/UserData.h"           // UserData
#include "run/state/RunContext.h"           // run::RunContext
#include "run/state/SceneryMath.h"          // run::wrappedBackgroundX

namespace {
/// Tags of scenery pieces: from 100, one per piece, for the life of the process.
int sceneryTagCounter = 100;
}  // namespace

RandomParallaxBg* RandomParallaxBg::create() { return tw::createAndInit<RandomParallaxBg>(); }

RandomParallaxBg::~RandomParallaxBg() = default;

// Reading does not advance the counter; only createSprite uses up a tag.
int RandomParallaxBg::nextSceneryTag() { return sceneryTagCounter; }
void RandomParallaxBg::setNextSceneryTag(int tag) { sceneryTagCounter = tag; }

tw::Sprite* RandomParallaxBg::getSprite() const {
    return userData ? userData->getSprite() : nullptr;
}

// Builds the piece parked outside the window and marked as not in use, so it must be positioned
// before it can be seen. `name` selects both the picture and the physics shape, so both must exist
// under the same name.
void RandomParallaxBg::createSprite(const std::string& name, const run::RunContext& context,
                                    tw::Vec2 /*point*/, int type) {
    winSize = context.winSize;
    userData = UserData::createWithFrameName(name);
    userData->setReadyForDeletion(false);
    userData->setCollision(false);

    const int tag = sceneryTagCounter;
    tw::Sprite* sprite = userData->getSprite();
    sprite->setTag(tag);
    userData->setTag(tag);
    userData->setUserDataType(type);
    ++sceneryTagCounter;

    sprite->setPosition(tw::Vec2(-winSize.width, 0.f));
    context.stage->addChild(sprite);
    inUse = false;

    b2BodyDef def;
    def.type = b2_kinematicBody;  // scrolls by velocity (run/objects/BodyFollow.h)
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(userData.get());
    // Box2D stores the record as a bare number and knows nothing of reference counts, so whoever
    // destroys the body must also release this reference.
    userData->retain();  // held by the body until it is destroyed
    body = context.world->CreateBody(&def);
    // Box2D works in metres, hence the division. The body waits one window width to the left, like
    // the sprite, but also one width down.
    body->SetTransform(b2Vec2(-winSize.width / kPointsPerMeter, -winSize.width / kPointsPerMeter),
                       0.f);
    tw::ShapeCache& shapes = context.shapeCache();
    shapes.addFixturesToBody(body, name);
    // The shape's anchor lines the picture up with the fixtures around the body's origin.
    sprite->setAnchorPoint(shapes.anchorPointForShape(name));
}

void RandomParallaxBg::createOneTimeBg(const run::RunContext& context, const std::string& name) {
    // Must be set before addBatchNodes, which places the copies by winSize.
    winSize = context.winSize;
    batchNode = addBatchNodes(name);
}

tw::Node* RandomParallaxBg::addBatchNodes(const std::string& name) {
    tw::Node* batch = tw::SpriteBatchNode::create("bgTexture.png", 2);
    if (!batch) {
        tw::logLine("RUN: far background texture bgTexture.png is missing; drawn without batch");
        // A plain node can stand in because the code here only positions it, adds children and
        // walks through them.
        batch = tw::Node::create();
    }
    batch->setPosition(tw::Vec2(0.f, 0.f));
    addChild(batch, 0);
    const float w = winSize.width;
    // The cast drops any fraction, so the second copy starts on a whole point: a width of 568.5
    // gives 567.
    const float offsets[2] = {0.f, static_cast<float>(static_cast<int>(w - 1.f))};
    for (int k = 0; k < 2; ++k) {
        tw::Sprite* copy = run::spriteWithFrame(name);
        copy->setAnchorPoint(tw::Vec2(0.f, 0.5f));
        copy->setPosition(tw::Vec2(offsets[k], winSize.height / 2.f));
        if (k > 0) copy->setFlippedX(true);
        batch->addChild(copy, k);
    }
    return batch;
}

void RandomParallaxBg::moveBg() {
    // Does nothing until createOneTimeBg has set batchNode. The step is per call, not per second,
    // so the scrolling speed depends on how often this is called.
    if (batchNode) checkAndMoveBatchNode(batchNode, Utility::isIPad() ? -6.f : -4.f);
}

void RandomParallaxBg::checkAndMoveBatchNode(tw::Node* batch, float dx) {
    // Each child is shifted and wrapped on its own, so anything else added to the batch would
    // scroll too.
    for (tw::Node* copy : batch->getChildren()) {
        copy->setPositionX(run::wrappedBackgroundX(copy->getPositionX(), dx, winSize.width));
    }
}
