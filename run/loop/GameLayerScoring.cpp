// Counting a run: the score ticker, the game clock with the stuck timer, tight squeezes, and the
// run end that writes the results and bests to the profile.
#include "run/loop/GameLayer.h"

#include <cstdio>  // std::snprintf

#include "engine/actions/Actions.h"  // Sequence, CallFunc, DelayTime, MoveTo, FadeOut, Blink
#include "engine/render/Label.h"     // tw::Label
#include "engine/render/Sprite.h"    // tw::Sprite
#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd, saturatingMultiply
#include "profile/Utility.h"         // Utility
#include "run/objects/Character.h"           // Character
#include "run/objects/RunSprites.h"          // run::spriteWithFrame
#include "run/objects/UserData.h"            // UserData

// ---- Score ticker and game clock -----------------------------------------------------------

void GameLayer::setScore() {
    if (!state.running || !character || character->bodyRecord->getReadyForDeletion()) return;
    if (state.sceneType == kSceneTypeHelp && !state.helpPlaying) return;
    state.score += 1;
    announce(RunEventKind::ScoreTick, state.score);
}

void GameLayer::setGameTime() {
    state.seconds += 1;
    if (state.seconds == 60) {
        state.minutes += 1;
        state.seconds = 0;
    }
    announce(RunEventKind::ClockTick);

    if (state.running) {
        state.stuckSeconds = 0.f;
        thumb0->setVisible(false);
        thumb1->setVisible(false);
        return;
    }
    // The cave is stopped against a wall: warn at the first two clock steps, kill at the third.
    if (state.sceneType == kSceneTypeNormal && state.touchEnabled) {
        if (state.stuckSeconds == 0.f) {
            thumb0->setVisible(true);
        } else if (state.stuckSeconds == 1.f) {
            thumb0->setVisible(false);
            thumb1->setVisible(true);
        }
    }
    state.stuckSeconds += 1.f;
    if (state.stuckSeconds > 2.f) {
        playCharDestroy();
        state.stuckSeconds = 0.f;
    } else if (state.stuckSeconds > 1.5f && character) {
        character->getSprite()->runAction(tw::Blink::create(1.f, 6));
    }
}

// ---- Tight squeezes ------------------------------------------------------------------------

void GameLayer::checkTightSqueezes(UserData* /*record*/) {
    // Called by the contact rules after the step: the check itself runs at the next action pass,
    // when both halves of a squeeze (the wall and the obstacle) of this step are known.
    runAction(tw::Sequence::create({
        tw::CallFunc::create([this] { squeezesOccur(); }),
        tw::DelayTime::create(0.5f),
        tw::CallFunc::create([this] { resetSquezesVariable(); }),
    }));
}

void GameLayer::squeezesOccur() {
    if (!state.squeezeWallContact || !state.squeezeObstacleContact) return;
    Utility::playSound("ouch.mp3");
    state.squeezeWallContact = false;
    state.squeezeObstacleContact = false;
    state.squeezes += 1;

    squeezeIcon = run::spriteWithFrame("iconUpDown.png");
    if (character) squeezeIcon->setPosition(character->getSprite()->getPosition());
    const tw::Size iconSize = squeezeIcon->getContentSize();
    char text[16];
    std::snprintf(text, sizeof text, "+%d", 100);  // the label shows 100 whatever the multiplier
    if (tw::Label* label = tw::Label::createWithBMFont("fontChubby.fnt", text)) {
        label->setScale(Utility::isIPad() ? 1.0f : 0.6f);
        label->setPosition(tw::Vec2(iconSize.width * 1.5f, iconSize.height * 0.5f));
        squeezeIcon->addChild(label, 2);
        label->runAction(tw::Sequence::create({tw::DelayTime::create(0.6f), tw::FadeOut::create(0.5f)}));
    }
    state.score = tw::saturatingAdd(state.score, tw::saturatingMultiply(100, state.scoreMultiplier));
    announce(RunEventKind::Squeeze, state.squeezes);

    addChild(squeezeIcon, 2);
    // The feedback leaves the layer once it has faded, so squeezes do not pile up nodes.
    squeezeIcon->runAction(tw::Sequence::create({
        tw::MoveTo::create(0.3f, tw::Vec2(squeezeIcon->getPositionX(), 0.85f * winSize.height)),
        tw::DelayTime::create(0.3f),
        tw::FadeOut::create(0.5f),
        tw::RemoveSelf::create(),
    }));
}

void GameLayer::resetSquezesVariable() {
    state.squeezeWallContact = false;
    state.squeezeObstacleContact = false;
}

// ---- Run end -------------------------------------------------------------------------------

void GameLayer::goToLevelComplete() {
    if (state.sceneType == kSceneTypeHelp) {
        announce(RunEventKind::RunEnded);
        return;
    }
    Utility::setTotalDistance(state.distance);
    Utility::setTotalScore(state.score);
    Utility::setTotalWallSmashed(state.wallsSmashed);
    Utility::setTotalTightSqueezes(state.squeezes);
    Utility::setTotalCoins(tw::saturatingAdd(Utility::getTotalCoins(), state.coinsCollected));

    Utility::setLongestDistance(Utility::getTotalDistance());
    Utility::setMostWallSmashed(Utility::getTotalWallSmashed());
    Utility::setMostTightSqueezes(Utility::getTotalTightSqueezes());
    Utility::setLongestGame(state.minutes, state.seconds);
    Utility::setTotalWallSmashedLifeTime(
        tw::saturatingAdd(Utility::getTotalWallSmashedLifeTime(), state.wallsSmashed));
    Utility::setTotalTightSqueezesLifeTime(
        tw::saturatingAdd(Utility::getTotalTightSqueezesLifeTime(), state.squeezes));
    // Keep the run's coins and bests on disk now: a game killed after a death must not lose them.
    Utility::flushProfile();

    unloadCharacter();
    state.levelCompleted = true;
    state.running = false;
    announce(RunEventKind::RunEnded);
}
