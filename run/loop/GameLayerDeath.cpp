// Stopping and ending a run: the death sequence with its protections, freezing and resuming the
// whole run, the steps that end a power, and the tear-down when the layer leaves the stage.
#include "run/loop/GameLayer.h"

#include <box2d/box2d.h>  // b2World, b2Body

#include "engine/actions/Actions.h"  // Spawn, RotateBy, MoveBy, Sequence, CallFunc, DelayTime, Blink
#include "engine/render/Sprite.h"    // tw::Sprite
#include "profile/Utility.h"         // Utility::playSound, pauseSound, stopSound
#include "run/objects/Character.h"           // Character
#include "run/objects/RandomParallaxBg.h"    // RandomParallaxBg
#include "run/objects/UserData.h"            // UserData

// ---- Death ---------------------------------------------------------------------------------

void GameLayer::playCharDestroy() {
    state.touchedSomething = true;
    if (state.shieldActive) Utility::playSound("boing.mp3");
    if (state.shieldActive || state.extraLifeActive || state.wallBreaking || !character || character->frozen) return;

    pauseAllTargets();
    state.controlsLocked = true;
    Utility::playSound("dieCharacter.mp3");
    announce(RunEventKind::Death);
    setTouchEnabled(false);
    if (starTrail) {
        starTrail->removeFromParent(true);
        starTrail.reset();
    }
    tw::Sprite* sprite = character->getSprite();
    sprite->runAction(tw::Sequence::create({
        tw::Spawn::create({
            tw::RotateBy::create(0.5f, 360.f),
            tw::MoveBy::create(1.5f, tw::Vec2(0.5f * winSize.width, -2.f * winSize.height)),
        }),
        tw::CallFunc::create([this] { goToLevelComplete(); }),
    }));
}

void GameLayer::pauseAllTargets() {
    pause();
    // The per-frame pause of the thrust sounds stops with the layer's call-backs: pause them
    // here, or a thrust held at the moment of death roars through the death and the offer.
    Utility::pauseSound(state.thrustSoundId);
    Utility::pauseSound(state.paddleSoundId);
    state.touchEnabled = false;
    state.running = false;
    state.flyState = "flyDown";
    state.thrustLatched = false;
    if (character) character->frozen = true;
}

void GameLayer::resumeAllTargets() {
    resume();
    loadCharactor();
    state.wallBreaking = true;
    runAction(tw::Sequence::create({
        tw::DelayTime::create(1.f),
        tw::CallFunc::create([this] { resetIsStrongWallBreak(); }),
    }));
    state.touchEnabled = true;
    state.running = true;
    state.controlsLocked = false;
    state.levelCompleted = false;
    setTouchEnabled(true);
    state.flyState = "";
    state.thrustLatched = false;
    if (character) character->frozen = false;
    announce(RunEventKind::Resumed);
}

// ---- End of a power ------------------------------------------------------------------------

void GameLayer::blinkAction() {
    if (character) character->getSprite()->runAction(tw::Blink::create(1.f, 10));
}

void GameLayer::resetSpeed() {
    if (starTrail) {
        starTrail->removeFromParent(true);
        starTrail.reset();
    }
    state.flyState = "flyDown";
    state.poweredFlight = false;
    state.verticalSpeed = 0.001f;
    if (character) character->getSprite()->runAction(tw::Blink::create(2.f, 10));
}

void GameLayer::resetCollisionFactor() {
    state.wallBreaking = false;
    state.magnetActive = false;
    state.scoreMultiplier = 1;
}

void GameLayer::resetIsStrongWallBreak() { state.wallBreaking = false; }

// ---- Tear-down -----------------------------------------------------------------------------

void GameLayer::removeLayerObjects() {
    stopAllActions();
    // The run's own sounds end with it (the thrust lasts 45 s and may be playing or paused).
    Utility::stopSound(state.thrustSoundId);
    Utility::stopSound(state.paddleSoundId);
    state.thrustSoundId = state.paddleSoundId = -1;
    removeObstaclesCoinsAndPickUps();
    using Pool = std::vector<tw::RefPtr<RandomParallaxBg>>;
    auto removeAll = [this](Pool& pool, void (GameLayer::*remove)(RandomParallaxBg*)) {
        for (size_t i = pool.size(); i-- > 0;) {
            tw::RefPtr<RandomParallaxBg> piece = pool[i];
            (this->*remove)(piece.get());
        }
        pool.clear();
    };
    removeAll(lowerWithGrassPieces, &GameLayer::removeLowerWithGrassObject);
    removeAll(lowerWithoutGrassPieces, &GameLayer::removeLowerWithoutGrassObject);
    removeAll(upperWithGrassPieces, &GameLayer::removeUpperWithGrassObject);
    removeAll(upperWithoutGrassPieces, &GameLayer::removeUpperWithoutGrassObject);
    lastUpperPiece = nullptr;
    lastLowerPiece = nullptr;
    if (character) {
        character->release();
        character = nullptr;
    }
    destroyAllBodies();
    oneTimeBackground = nullptr;
    squeezeIcon = nullptr;
    thumb0 = thumb1 = nullptr;
    starTrail.reset();
    removeAllChildren(true);
    unscheduleAllCallbacks();
}

void GameLayer::destroyAllBodies() {
    if (!world) return;
    for (b2Body* body = world->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        if (auto* record = reinterpret_cast<UserData*>(body->GetUserData().pointer)) {
            if (tw::Sprite* sprite = record->getSprite()) sprite->removeFromParent(true);
            record->setSprite(nullptr);
            world->DestroyBody(body);
            record->release();
        }
        body = next;
    }
}
