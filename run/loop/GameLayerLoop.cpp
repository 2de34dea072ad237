// The two per-frame call-backs of a run: tick (bodies carried to their sprites, physics, the
// contact rules, flight, the character placed, marked bodies go) and updateMovingObjects (scrolling, new cave pieces,
// distance, marks).
#include "run/loop/GameLayer.h"

#include <box2d/box2d.h>  // b2World, b2Body

#include "engine/render/Sprite.h"  // tw::Sprite
#include "profile/Utility.h"       // Utility
#include "run/objects/BodyFollow.h"        // run::carryTowardsSprite, followJump, placeAtSprite
#include "run/state/CavePhase.h"         // run::countCeilingRequest
#include "run/objects/Character.h"         // Character
#include "run/contacts/MyContactListener.h" // MyContactListener::applyRecorded
#include "run/objects/RandomParallaxBg.h"  // RandomParallaxBg
#include "run/state/RunPace.h"           // run::distanceAfterFrame, run::advancePatternMarks
#include "run/objects/UserData.h"          // UserData

namespace {
UserData* recordOf(b2Body* body) { return reinterpret_cast<UserData*>(body->GetUserData().pointer); }
}  // namespace

void GameLayer::tick(float dt) {
    // Walls, coins, pick-ups and cave pieces move by velocity during the step, to where their
    // sprites are now; the character's bodies stand where their sprite stands (run/objects/BodyFollow.h).
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        UserData* record = recordOf(body);
        if (!record || !body->IsEnabled()) continue;
        if (body->GetType() == b2_kinematicBody) {
            run::carryTowardsSprite(body, record->getReadyForDeletion() ? nullptr : record->getSprite(), dt);
        } else {
            run::standStill(body);
        }
    }
    world->Step(dt, 8, 1);
    contactListener->applyRecorded();  // the contact rules, now that the world is unlocked

    if (!state.controlsLocked && character) {
        if (state.flyState == "flyDown") {
            character->flyDown();
        } else if (state.flyState == "flyUp") {
            character->flyUp();
        }
    }

    for (b2Body* body = world->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        UserData* record = recordOf(body);
        if (!record) {
            body = next;
            continue;
        }
        tw::Sprite* sprite = record->getSprite();
        if (record->getReadyForDeletion()) {
            if (sprite) sprite->removeFromParent(true);
            record->setSprite(nullptr);
            world->DestroyBody(body);
            record->release();  // the body's reference
            body = next;
            continue;
        }
        if (body->GetType() == b2_kinematicBody) {
            run::followJump(body, sprite);
        } else {
            run::placeAtSprite(body, sprite);
        }
        // Tiny mode asks for the character's body to be rebuilt smaller, and later restored.
        if (record->getUserDataType() == kBodyKindCharacter && character &&
            record == character->bodyRecord.get() && character->tinyPending) {
            if (!character->tinyReshaped) {
                character->tinyReshaped = true;
                character->tinyRestore = false;
                world->DestroyBody(body);
                record->release();
                character->createBodyAndShape();
            } else if (character->tinyRestore) {
                character->tinyPending = false;
                world->DestroyBody(body);
                record->release();
                character->createBodyAndShape();
            }
        }
        body = next;
    }
}

void GameLayer::updateMovingObjects(float /*dt*/) {
    ++state.loopFrames;
    if (starTrail && character) {
        const tw::Vec2 at = character->getSprite()->getPosition();
        starTrail->setPosition(tw::Vec2(0.8f * at.x, at.y));
    }
    if (!state.running) {
        Utility::pauseSound(state.thrustSoundId);
        Utility::pauseSound(state.paddleSoundId);
    }
    if (state.sceneType == kSceneTypeHelp) steerToMidHeight();
    if (Utility::isPauseScene) {
        Utility::isPauseScene = false;
        announce(RunEventKind::PauseRequested);
    }
    if (state.running) {
        state.scrolled += getGameSpeed();  // what every cave piece moves by below
        if (oneTimeBackground) oneTimeBackground->moveBg();
        moveParallaxObjects();
        if (state.sceneType == kSceneTypeNormal) moveCoinsAndPickUps();
    }
    moveObstacles();
    moveObstacleObjects();

    const float rightEdge = winSize.width + 10.f;
    if (lastUpperPiece && lastUpperPiece->getSprite()->getPositionX() < rightEdge) {
        requestUpperPiece();
    }
    if (lastLowerPiece && lastLowerPiece->getSprite()->getPositionX() < rightEdge) {
        requestLowerPiece();
    }
    keepPassagesOpen();

    if (state.running) {
        state.distance = run::distanceAfterFrame(state.distance, getGameSpeed());
        const run::PatternRequests requests =
            run::advancePatternMarks(state.distance, Utility::isIPad(), winSize.width,
                                     state.sceneType == kSceneTypeNormal, state.nextObstacleAt, state.nextCoinsAt);
        if (requests.obstacle) addInitialObstacle();
        if (requests.coins) requestCoins();
    }
}

void GameLayer::requestUpperPiece() {
    if (state.sceneType == kSceneTypeHelp) {
        // The help run's pages come up between the count and the phase step; its cave stays
        // straight and its count never restarts.
        if (state.helpPlaying) ++state.upperPiecesAdded;
        if (state.upperPiecesAdded > state.phaseThreshold) {
            helpPageStep();
            state.straightCave = true;
            ++state.phaseCounter;
        }
        helpStepThreeCounter();
    } else {
        run::countCeilingRequest({state.upperPiecesAdded, state.phaseThreshold, state.phaseCounter, state.straightCave},
                                 true, false);
    }
    if (Utility::randomIntBetween(0, 10) > 7) {
        addUpperRandomParrallaxObjectsWithoutGrass();
    } else {
        addUpperRandomParrallaxObjectsWithGrass();
    }
}

void GameLayer::requestLowerPiece() {
    if (Utility::randomIntBetween(0, 10) > 7) {
        addLowerRandomParrallaxObjectsWithoutGrass();
    } else {
        addLowerRandomParrallaxObjectsWithGrass();
    }
}
