// One coin: record, sprite, body, obstacle avoidance, collection and the magnet's pull.
#include "run/objects/Coins.h"

#include <cmath>  // std::atan2, std::cos, std::sin

#include "engine/actions/Actions.h"  // MoveBy, Sequence, DelayTime, CallFunc
#include "engine/core/Log.h"         // tw::logLine
#include "engine/render/Sprite.h"    // tw::Sprite
#include "profile/Utility.h"         // Utility::playSound
#include "run/objects/Character.h"      // Character::getSprite
#include "run/objects/Obstacle.h"       // Obstacle::getSprite
#include "run/objects/RunCast.h"        // run::RunCast
#include "run/objects/RunObjectBody.h"  // run::createObjectBody, run::kObjectDrawOrder
#include "run/state/RunContext.h"       // run::RunContext
#include "run/state/RunState.h"         // RunState

namespace {
/// Tags of coins: from 30000, one per coin, for the life of the process.
int coinTagCounter = 30000;
constexpr float kHalfPi = 1.57079632679f;
}  // namespace

Coins* Coins::create() { return tw::createAndInit<Coins>(); }

Coins::~Coins() = default;

int Coins::nextCoinTag() { return coinTagCounter; }
void Coins::setNextCoinTag(int tag) { coinTagCounter = tag; }

tw::Sprite* Coins::getSprite() const { return userData ? userData->getSprite() : nullptr; }

int Coins::key() const { return userData ? userData->getTag() : 0; }

void Coins::createSprite(const run::RunContext& runContext, const run::RunCast& runCast,
                         const std::string& frameName, tw::Vec2 position, int type) {
    context = &runContext;
    cast = &runCast;
    // Keep coins off walls: a coin inside a wall's rectangle moves right by three wall widths.
    for (const auto& obstacle : *cast->obstacles) {
        tw::Sprite* wall = obstacle->getSprite();
        if (!wall) continue;
        const tw::Size size = wall->getContentSize();
        const tw::Vec2 at = wall->getPosition();
        const tw::Rect area(at.x - size.width / 2.f, at.y - size.height / 2.f, size.width,
                            size.height);
        if (area.containsPoint(position)) {
            tw::logInfo("Rect Contains Point");
            position.x += 3.f * size.width;
        }
    }

    winSize = context->winSize;
    userData = UserData::createWithFrameName(frameName);
    userData->setCollision(false);
    userData->setUserDataType(type);
    userData->setVirtualUserDataType(kGroupKindCoin);
    const int tag = coinTagCounter++;
    userData->setTag(tag);
    tw::Sprite* sprite = userData->getSprite();
    sprite->setTag(tag);

    body = run::createObjectBody(*context, userData.get(), position, "coins_0.png");
    sprite->setPosition(position);
    context->stage->addChild(sprite, run::kObjectDrawOrder, tag);
    userData->setReadyForDeletion(false);
}

void Coins::runAnimation(const std::string& prefix) {
    collected = true;
    ++context->state->coinsCollected;
    Utility::playSound("coinCollection.mp3");
    context->state->pickedSomething = true;
    const int kind = userData ? userData->getUserDataType() : 0;
    context->announce(RunEventKind::CoinTaken, pointsOf(kind), kind);
    runFinalAnimation(prefix);
}

void Coins::runFinalAnimation(const std::string& /*prefix*/) {
    if (tw::Sprite* sprite = getSprite()) sprite->stopAllActions();
    setDeletionForCoin();
}

void Coins::setDeletionForCoin() {
    if (tw::Sprite* sprite = getSprite()) sprite->setPosition(tw::Vec2(-55.f, sprite->getPositionY()));
}

void Coins::ApplyMagnetPower() {
    tw::Sprite* sprite = getSprite();
    Character* character = cast ? cast->currentCharacter() : nullptr;
    if (!sprite || !character) return;
    const tw::Vec2 target = character->getSprite()->getPosition();
    const tw::Vec2 at = sprite->getPosition();
    const float theta = kHalfPi - std::atan2(target.x - at.x, target.y - at.y);
    const float hop = static_cast<float>(getMaxMoveDistance());
    sprite->runAction(tw::MoveBy::create(0.05f, tw::Vec2(hop * std::cos(theta), hop * std::sin(theta))));
    // The next hop keeps this coin alive even if the run drops it meanwhile; the chain ends
    // when the sprite's actions are stopped (collection or removal).
    tw::RefPtr<Coins> self(this);
    sprite->runAction(tw::Sequence::create({
        tw::DelayTime::create(0.1f),
        tw::CallFunc::create([self] { self->ApplyMagnetPower(); }),
    }));
}
