// Obstacles of a run: requesting patterns, scrolling and removing walls, and smashing them
// (particles, sound, counters, points, the flying "+points" label, the crumble, the eyes).
#include "run/GameLayer.h"

#include <cstdio>  // std::snprintf

#include "engine/actions/Actions.h"        // MoveTo, DelayTime, FadeOut, CallFunc, CallFuncN, Sequence
#include "engine/actions/Animate.h"        // tw::Animate
#include "engine/core/Log.h"               // tw::logLine
#include "engine/io/FileUtils.h"           // tw::FileUtils::isFileExist
#include "engine/render/Label.h"           // tw::Label
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem
#include "engine/render/Sprite.h"          // tw::Sprite
#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "profile/Utility.h"               // Utility::playSound, isIPad
#include "run/CMAnimation.h"               // CMAnimation::animationWithFrame
#include "run/Character.h"                 // Character eyes
#include "run/Obstacle.h"                  // Obstacle
#include "run/ObstaclePattern.h"           // ObstaclePattern
#include "run/RunSprites.h"                // run::spriteWithFrame
#include "run/UserData.h"                  // UserData

// ---- Patterns, scrolling, removal ------------------------------------------------------------

void GameLayer::addInitialObstacle() {
    tw::RefPtr<ObstaclePattern> pattern(ObstaclePattern::create());
    // In the normal scene a pattern is requested without conditions; elsewhere it takes active
    // obstacles and help step 3 or 4, and other steps add nothing.
    if (state.sceneType == kSceneTypeNormal) {
        pattern->createWithObstacle(this, false);
    } else if (state.obstaclesActive && state.helpStep == 3) {
        pattern->createWithObstacle(this, true);
    } else if (state.obstaclesActive && state.helpStep == 4) {
        pattern->createWithObstacle(this, false);
    }
}

void GameLayer::moveObstacles() {
    if (state.sceneType != kSceneTypeNormal && state.helpStep <= 2) return;
    const float speed = getGameSpeed();
    // Goes backwards because erasing element i shifts only the elements after it, which have been
    // visited already.
    for (size_t i = obstacles.size(); i-- > 0;) {
        Obstacle* obstacle = obstacles[i].get();
        tw::Sprite* sprite = obstacle->getSprite();
        if (!sprite) continue;
        const float x = sprite->getPositionX() - speed;
        // Tested on the position the wall would move to, even while the run is stopped. At speed 4
        // a wall at -47 goes (-51), one at -46 stays (-50 is not below -50).
        if (x < -50.f) {
            // Marked before the erase, since the raw pointer may dangle once the list drops its
            // reference.
            removeObstacle(obstacle);
            obstacles.erase(obstacles.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (state.running) {
            sprite->setPositionX(x);
        }
    }
}

void GameLayer::moveObstacleObjects() {
    if (!character) return;
    const float characterY = character->getSprite()->getPositionY();
    // Only walls strictly inside a strip 1% of the screen wide are compared, 240 to 250 on a width
    // of 1000. Being above a wall stores its tag; being below the wall with the next tag announces
    // OverUnder. So over wall 7, then under wall 8 is announced; equal heights do neither.
    const float from = 0.24f * winSize.width, to = 0.25f * winSize.width;
    for (const auto& obstacle : obstacles) {
        tw::Sprite* sprite = obstacle->getSprite();
        if (!sprite || sprite->getPositionX() <= from || sprite->getPositionX() >= to) continue;
        const int tag = sprite->getTag();
        if (characterY > sprite->getPositionY()) {
            state.overObstacleTag = tag;
        } else if (characterY < sprite->getPositionY() && tag == state.overObstacleTag + 1) {
            announce(RunEventKind::OverUnder, 0, tag);
        }
    }
}

void GameLayer::removeObstacle(Obstacle* obstacle) {
    if (obstacle && obstacle->userData) obstacle->userData->setReadyForDeletion(true);
}

// Matches by tag, so a record can outlive its wall: the result is null when no listed obstacle
// with a sprite has that tag.
Obstacle* GameLayer::getobstacleObj(UserData* record) {
    if (!record) return nullptr;
    for (const auto& obstacle : obstacles) {
        tw::Sprite* sprite = obstacle->getSprite();
        if (sprite && sprite->getTag() == record->getTag()) return obstacle.get();
    }
    return nullptr;
}

// ---- Smashing a wall -------------------------------------------------------------------------

void GameLayer::playWallBreakAnimation(UserData* record) {
    addWallBreakParticle();
    Utility::playSound("rockCollision.mp3");

    // Objective counters.
    if (state.poweredFlight) ++state.poweredWallsSmashed;
    const int tag = record ? record->getTag() : 0;
    // Counts follow-ups, not walls: smashing tags 4, 5, 6 in order gives 0, 1, 2 when the wall
    // before was not 3, and skipping a tag starts again at 0.
    state.wallTagStreak = tag == state.lastWallTag + 1 ? state.wallTagStreak + 1 : 0;
    state.lastWallTag = tag;
    state.wallSmashedInRun = true;
    state.touchedSomething = true;
    ++state.wallsSmashed;
    Obstacle* obstacle = getobstacleObj(record);
    const int points = obstacle ? Obstacle::smashPoints(record->getUserDataType(), state.scoreMultiplier) : 0;
    // The smash objectives look at the counters above, also when the wall itself is gone.
    announce(RunEventKind::WallSmashed, points, tag);

    if (obstacle) {
        tw::Sprite* wall = obstacle->getSprite();
        if (obstacle->moving) {
            ++state.movingWallsSmashed;
            announce(RunEventKind::MovingWallSmashed, state.movingWallsSmashed);
        }
        // At the WallSmashed announcement above, the score does not yet include these points.
        state.score = tw::saturatingAdd(state.score, points);
        showBlast(wall->getPosition(), points);

        // Crumble, unless it already crumbles (a bobbing wall keeps its bobbing).
        const size_t actionsRunning = wall->getNumberOfRunningActions();
        // No action means an idle wall, and one action on a moving wall is its bobbing. Any other
        // count is taken as a crumble in progress, so a second hit scores but does not restart it.
        if (actionsRunning == 0 || (actionsRunning == 1 && obstacle->moving)) {
            // The callback holds this reference, so the obstacle stays alive until the crumble
            // ends even if moveObstacles erases it first.
            tw::RefPtr<Obstacle> keep(obstacle);
            tw::Action* crumble = nullptr;
            if (tw::Animation* frames = CMAnimation::animationWithFrame("brokenWall_", 5, 0.05f)) {
                crumble = tw::Animate::create(frames);
            } else {
                // Lasts as long as the frames would: 5 * 0.05 = 0.25 seconds.
                crumble = tw::DelayTime::create(0.25f);  // no crumble frames: the wall still goes
            }
            wall->runAction(tw::Sequence::create({
                crumble,
                tw::CallFunc::create([keep] { keep->removeWeakWallAnimation(); }),
            }));
        }
    }

    // The character blinks its eyes.
    runAction(tw::Sequence::create({
        tw::CallFunc::create([this] {
            if (character) character->addEyesAnimation();
        }),
        tw::DelayTime::create(0.15f),
        tw::CallFunc::create([this] {
            if (character) character->removeEyesAnimation();
        }),
    }));
}

// The label is a child of the icon and flies with it. Both start fading at 0.6 seconds (for the
// icon, 0.3 moving plus 0.3 still) and fade for 0.5, so they vanish together at 1.1.
void GameLayer::showBlast(tw::Vec2 at, int points) {
    tw::Sprite* icon = run::spriteWithFrame("iconBlast.png");
    icon->setPosition(at);
    addChild(icon, 2);
    // Room for any int: the plus sign, up to 11 characters and the terminator take 13.
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    tw::Label* label = tw::Label::createWithBMFont("fontChubby.fnt", text);
    const tw::Size iconSize = icon->getContentSize();
    // Relative to the icon: on a 40 by 30 icon this is (60, 15), past its right edge at mid
    // height.
    label->setPosition(tw::Vec2(1.5f * iconSize.width, 0.5f * iconSize.height));
    label->setScale(Utility::isIPad() ? 1.f : 0.6f);
    icon->addChild(label, 2);
    icon->runAction(tw::Sequence::create({
        tw::MoveTo::create(0.3f, tw::Vec2(at.x, 0.85f * winSize.height)),
        tw::DelayTime::create(0.3f),
        tw::FadeOut::create(0.5f),
        tw::CallFuncN::create([this](tw::Node* node) { removeBlastSprite(node); }),
    }));
    label->runAction(tw::Sequence::create({tw::DelayTime::create(0.6f), tw::FadeOut::create(0.5f)}));
    blastIcon = icon;
    blastLabel = label;
}

void GameLayer::removeBlastSprite(tw::Node* icon) {
    if (!icon) return;
    // A later smash may have replaced the pointers while this icon was still flying; they are
    // cleared only when they belong to the icon being removed, whose label goes with it.
    if (icon == blastIcon) {
        blastIcon = nullptr;
        blastLabel = nullptr;
    }
    icon->removeFromParent(true);
}

void GameLayer::addWallBreakParticle() {
    // Looked up once per process on the first smash, so a missing file is logged a single time.
    static const bool available = [] {
        const bool found = tw::FileUtils::getInstance().isFileExist("nawBrokenWallParticles.plist");
        if (!found) tw::logLine("RUN: nawBrokenWallParticles.plist is missing; smashes show no chips");
        return found;
    }();
    if (!available) return;
    tw::ParticleSystem* chips = tw::ParticleSystem::create("nawBrokenWallParticles.plist");
    chips->setTotalParticles(10);
    chips->setAutoRemoveOnFinish(true);
    if (character) chips->setPosition(character->getSprite()->getPosition());
    addChild(chips, 1);
    wallBreakParticle = chips;  // the latest smash's chips
}
