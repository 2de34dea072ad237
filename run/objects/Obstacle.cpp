// One wall of the cave: record, sprite, body, coin avoidance and the end of its crumbling.
#include "run/objects/Obstacle.h"

#include "engine/core/Log.h"       // tw::logLine
#include "engine/render/Sprite.h"  // tw::Sprite
#include "engine/core/SaturatingMath.h"  // tw::saturatingMultiply
#include "run/objects/Coins.h"          // Coins::getSprite
#include "run/objects/RunObjectBody.h"  // run::createObjectBody, run::kObjectDrawOrder
#include "run/state/RunContext.h"       // run::RunContext
#include "run/state/RunState.h"         // RunState::sceneType

namespace {
/// Tags of obstacles: from 2000, one per obstacle, for the life of the process. Consecutive
/// walls therefore have consecutive tags (the wall-tag streak counts on it).
int obstacleTagCounter = 2000;
}  // namespace

Obstacle* Obstacle::create() { return tw::createAndInit<Obstacle>(); }

Obstacle::~Obstacle() = default;

void Obstacle::onExit() {
    userData.reset();
    tw::Node::onExit();
}

int Obstacle::nextObstacleTag() { return obstacleTagCounter; }
void Obstacle::setNextObstacleTag(int tag) { obstacleTagCounter = tag; }

int Obstacle::smashPoints(int kind, int multiplier) {
    if (kind == kObstacleTypeSolid) return tw::saturatingMultiply(multiplier, 100);
    if (kind == kObstacleTypeWeakWall) return tw::saturatingMultiply(multiplier, 50);
    return 50;
}

tw::Sprite* Obstacle::getSprite() const { return userData ? userData->getSprite() : nullptr; }

void Obstacle::createSprite(const run::RunContext& context, const run::CoinMap& coins, ObstacleType type,
                            const std::string& frameName, tw::Vec2 position, UserData* record) {
    winSize = context.winSize;
    userData = record ? record : UserData::createWithFrameName(frameName);
    userData->setCollision(false);
    userData->setUserDataType(type);
    tw::Sprite* sprite = userData->getSprite();

    if (context.state->sceneType == kSceneTypeNormal) {
        // Keep walls off coins: a wall covering a coin moves right by that coin's width.
        const tw::Size size = sprite->getContentSize();
        for (const auto& entry : coins) {
            tw::Sprite* coinSprite = entry.second->getSprite();
            if (!coinSprite) continue;
            const tw::Rect area(position.x - size.width / 2.f, position.y - size.height / 2.f,
                                size.width, size.height);
            if (area.containsPoint(coinSprite->getPosition())) {
                position.x += coinSprite->getContentSize().width;
            }
        }
    }

    const int tag = obstacleTagCounter++;
    sprite->setTag(tag);
    userData->setTag(tag);
    sprite->setPosition(position);
    userData->setVirtualUserDataType(kGroupKindObstacle);
    userData->setReadyForDeletion(false);
    context.stage->addChild(sprite, run::kObjectDrawOrder);

    body = run::createObjectBody(context, userData.get(), position, frameName);
    moving = false;
}

void Obstacle::removeWeakWallAnimation() {
    if (tw::Sprite* sprite = getSprite()) sprite->setPosition(tw::Vec2(-55.f, sprite->getPositionY()));
}
