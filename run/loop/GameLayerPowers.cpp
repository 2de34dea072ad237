// Pick-ups and stars of a run: the 15-second spawner and the run's possible star, touching a
// pick-up, the end sequence of a powered flight, the star trail, the pick-up counters and the
// tear-down of everything that fills the cave.
#include "run/loop/GameLayer.h"

#include <cstdio>    // std::snprintf
#include <iterator>  // std::prev

#include "engine/actions/Actions.h"        // RepeatForever, Sequence, DelayTime, CallFunc
#include "engine/core/Log.h"               // tw::logLine
#include "engine/io/FileUtils.h"           // tw::FileUtils::isFileExist
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem
#include "engine/render/Sprite.h"          // tw::Sprite
#include "profile/Utility.h"               // Utility::randomFloatBetween, randomIntBetween, playSound
#include "run/objects/Character.h"                 // Character::getSprite
#include "run/objects/Coins.h"                     // Coins
#include "run/objects/Obstacle.h"                  // Obstacle
#include "run/objects/PowerUps.h"                  // PowerUps and its five kinds
#include "run/objects/UserData.h"                  // UserData

// ---- Spawning ----------------------------------------------------------------------------------

void GameLayer::startPickUps() {
    // The delay comes before the call, so the first pick-up appears 15 seconds after the start
    // rather than at once, and later ones at 30, 45 and so on.
    runAction(tw::RepeatForever::create(tw::Sequence::create({
        tw::DelayTime::create(15.f),
        tw::CallFunc::create([this] { addPowerUps(); }),
    })));
    addStar();
}

void GameLayer::addPowerUps() {
    // The x range starts beyond the right edge, so a pick-up does not pop up in view: on a screen
    // 1000 points wide it lands between 1300 and 2100.
    const float y = Utility::randomFloatBetween(0.3f * winSize.height, 0.6f * winSize.height);
    const float x = Utility::randomFloatBetween(1.3f * winSize.width, 2.1f * winSize.width);
    const int kind = Utility::randomIntBetween(kBodyKindSpeedBurst, kBodyKindStar);
    char frame[32];
    // Frames are numbered from the first kind: kBodyKindSpeedBurst gives powerUp_0.png and the
    // next kind powerUp_1.png. Reordering the kinds changes which picture goes with which power.
    std::snprintf(frame, sizeof frame, "powerUp_%d.png", kind - kBodyKindSpeedBurst);
    const tw::Vec2 at(x, y);
    PowerUps* pickUp = nullptr;
    switch (kind) {
        case kBodyKindSpeedBurst: pickUp = new SpeedBurst(context_, cast_, frame, kind, at); break;
        case kBodyKindSuperRocket: pickUp = new SuperRocket(context_, cast_, frame, kind, at); break;
        case kBodyKindBubbleShield: pickUp = new BubbleShield(context_, cast_, frame, kind, at); break;
        // The default takes whatever the three cases above leave over, so pickUp is set before it
        // is used below.
        default: pickUp = new TinyMode(context_, cast_, frame, kind, at); break;
    }
    powerUps.emplace_back(pickUp);
    pickUp->release();  // the collection holds it
}

void GameLayer::addStar() {
    if (Utility::randomIntBetween(1, 11) > 3) return;  // seven runs in ten have no star
    const float y = Utility::randomFloatBetween(0.3f * winSize.height, 0.6f * winSize.height);
    // A star starts at 2.2 screen widths or more, further out than the 2.1 that addPowerUps allows
    // at most.
    const float x = Utility::randomFloatBetween(2.2f * winSize.width, 4.2f * winSize.width);
    Star* star = new Star(context_, cast_, "iconStar.png", kBodyKindStar, tw::Vec2(x, y));
    powerUps.emplace_back(star);
    star->release();
}

// Matches by pointer. Null is ignored, and a pick-up that is not in the collection is only flagged
// for deletion.
void GameLayer::removePowerUp(PowerUps* pickUp) {
    if (!pickUp) return;
    tw::RefPtr<PowerUps> keep(pickUp);  // the collection may hold the last reference
    if (pickUp->userData) pickUp->userData->setReadyForDeletion(true);
    for (auto it = powerUps.begin(); it != powerUps.end(); ++it) {
        if (it->get() == pickUp) {
            // Erasing invalidates the iterator, so the loop has to stop here.
            powerUps.erase(it);
            break;
        }
    }
}

// ---- Touching a pick-up ------------------------------------------------------------------------

void GameLayer::runPower(UserData* record, float bonusSeconds) {
    // Both counters rise before the record is checked, so they do not depend on the pick-up being
    // found below.
    state.pickedSomething = true;
    ++state.pickupCount;
    if (!record || !record->getSprite()) return;
    // The touched sprite's tag is the link back to the pick-up: it must equal the tag in that
    // pick-up's user data.
    const int tag = record->getSprite()->getTag();
    tw::RefPtr<PowerUps> pickUp;
    for (const auto& candidate : powerUps) {
        if (candidate->userData && candidate->userData->getTag() == tag) {
            // A counted reference, so the pick-up outlives its removal from the collection further
            // down.
            pickUp = candidate;
            break;
        }
    }
    if (!pickUp) return;
    const int kind = pickUp->userData->getUserDataType();
    if (kind == kBodyKindTinyMode) {
        state.tinyActive = true;
        Utility::playSound("shrinkPower.mp3");
    } else if (kind == kBodyKindSpeedBurst || kind == kBodyKindSuperRocket) {
        Utility::playSound("powerUpLaunch.mp3");
    }
    // The effect runs while the pick-up is still in the collection; only then is it removed, and
    // listeners hear of it last.
    pickUp->actionPerformed(record, bonusSeconds);
    removePowerUp(pickUp.get());
    announce(RunEventKind::PickUpTaken, 0, kind);
    if (kind == kBodyKindStar) announce(RunEventKind::StarsChanged);
}

void GameLayer::countSpeedBurst() {
    ++state.speedBurstCount;
    announce(RunEventKind::PowerCounted, state.speedBurstCount, kBodyKindSpeedBurst);
}

void GameLayer::countRocket() {
    ++state.rocketCount;
    announce(RunEventKind::PowerCounted, state.rocketCount, kBodyKindSuperRocket);
}

void GameLayer::countBubbleShield() { announce(RunEventKind::PowerCounted, 1, kBodyKindBubbleShield); }

// ---- Powered flight ----------------------------------------------------------------------------

void GameLayer::powerActionTimer(float seconds) {
    // The delays add up. With seconds at 5, blinking starts at 0.5 s, the speed is reset at 5.5 s
    // and the collision factor at 8.5 s, so the collision factor outlasts the speed by three
    // seconds.
    runAction(tw::Sequence::create({
        tw::DelayTime::create(0.5f),
        tw::CallFunc::create([this] { blinkAction(); }),
        tw::DelayTime::create(seconds),
        tw::CallFunc::create([this] { resetSpeed(); }),
        tw::DelayTime::create(3.f),
        tw::CallFunc::create([this] { resetCollisionFactor(); }),
    }));
}

float GameLayer::getPowerUpValue() const {
    if (!state.poweredFlight) return 0.f;
    return Utility::isIPad() ? 20.f : 10.f;
}

void GameLayer::addStarsParticle() {
    static const bool available = [] {
        const bool found = tw::FileUtils::getInstance().isFileExist("newStarsParticle.plist");
        if (!found) tw::logLine("RUN: newStarsParticle.plist is missing; powered flight shows no trail");
        return found;
    }();
    // A second powered flight replaces the trail instead of leaving the first one behind.
    if (starTrail) {
        // The old trail goes before the checks below, so it disappears even when no new one can be
        // made.
        starTrail->removeFromParent(true);
        starTrail.reset();
    }
    if (!available || !character) return;
    tw::ParticleSystem* trail = tw::ParticleSystem::create("newStarsParticle.plist");
    trail->setTotalParticles(10);
    const tw::Vec2 at = character->getSprite()->getPosition();
    // Only x is scaled: a character at x 200 and y 300 puts the trail at x 20 and y 300.
    trail->setPosition(tw::Vec2(0.1f * at.x, at.y));
    addChild(trail, 1);
    starTrail = trail;
}

// ---- Tear-down ---------------------------------------------------------------------------------

void GameLayer::removeObstaclesCoinsAndPickUps() {
    // The loop relies on removeCoin taking the entry out of coins; otherwise it would not end.
    if (state.sceneType == kSceneTypeNormal) {
        while (!coins.empty()) removeCoin(std::prev(coins.end())->second.get());
    }
    // Walks from the back, so a removal does not shift the entries still to be visited. Testing i
    // before lowering it keeps the unsigned index from wrapping on an empty list.
    for (size_t i = obstacles.size(); i-- > 0;) removeObstacle(obstacles[i].get());
    obstacles.clear();
    while (!powerUps.empty()) removePowerUp(powerUps.back().get());
    blastIcon = nullptr;
    blastLabel = nullptr;
}
