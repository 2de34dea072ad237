// Starting and ending the extras.
#include "run/objects/Extras.h"

#include "engine/actions/Actions.h"       // Sequence, DelayTime, CallFunc
#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "engine/render/Sprite.h"    // tw::Sprite
#include "profile/Utility.h"         // Utility::randomIntBetween, setMysteryBoxCount
#include "run/objects/Character.h"           // Character::addCharacterRocketFlame
#include "run/loop/GameLayer.h"           // GameLayer

Extras* Extras::create() { return tw::createAndInit<Extras>(); }

Extras::~Extras() = default;

void Extras::initWithExtras(GameLayer* runLayer, int type) {
    layer = runLayer;
    if (!layer) return;
    switch (type) {
        case kExtrasTypeMysteryBox: performedMysteryBox(); return;
        case kExtrasTypeRocketSpecial: performedRocketspecial(); break;
        case kExtrasTypeExtraLife: performedExtraLifeSpecial(); break;
        case kExtrasTypeBrokenWallSpecial: performedBrokenWallSpecial(); break;
        case kExtrasTypeWideLaneSpecial: performedWideLaneSpecial(kWideLaneSeconds); break;
        default: return;
    }
}

void Extras::performedMysteryBox() {
    // 501 ... 504 with equal chances: never another mystery box.
    initWithExtras(layer, Utility::randomIntBetween(kExtrasTypeRocketSpecial, kExtrasTypeWideLaneSpecial + 1));
    const int opened = tw::saturatingAdd(Utility::getMysteryBoxCount(), 1);
    Utility::setMysteryBoxCount(opened);
    layer->announce(RunEventKind::ExtraCounted, opened, kExtrasTypeMysteryBox);
}

void Extras::performedRocketspecial() {
    RunState& s = layer->state;
    s.wallBreaking = true;
    s.poweredFlight = true;
    s.extraRunning = kExtrasTypeRocketSpecial;
    layer->powerActionTimer(static_cast<float>(kRocketSeconds));
    layer->announce(RunEventKind::ExtraStarted, kRocketSeconds, kExtrasTypeRocketSpecial);
    if (!layer->character) {
        removeRocketPower();
        return;
    }
    tw::RefPtr<Extras> self(this);
    layer->character->getSprite()->runAction(tw::Sequence::create({
        tw::CallFunc::create([self] { self->addRocketPower(); }),
        tw::DelayTime::create(static_cast<float>(kRocketSeconds)),
        tw::CallFunc::create([self] { self->layer->blinkAction(); }),
        tw::CallFunc::create([self] { self->removeRocketPower(); }),
    }));
}

void Extras::addRocketPower() {
    if (layer->character) layer->character->addCharacterRocketFlame();
}

void Extras::removeRocketPower() {
    if (layer->character) layer->character->removeCharacterRocketFlame();
    layer->state.extraRunning = 0;
    layer->announce(RunEventKind::ExtraEnded, 0, kExtrasTypeRocketSpecial);
}

void Extras::performedExtraLifeSpecial() {
    RunState& s = layer->state;
    s.wallBreaking = true;
    s.extraLifeActive = true;
    s.extraRunning = kExtrasTypeExtraLife;
    endAfter(kExtraLifeSeconds, &Extras::resetExtraLifeSpecial);
    layer->announce(RunEventKind::ExtraStarted, kExtraLifeSeconds, kExtrasTypeExtraLife);
}

void Extras::resetExtraLifeSpecial() {
    // The end clears its flags whatever set them meanwhile.
    layer->state.extraLifeActive = false;
    layer->state.wallBreaking = false;
    layer->state.extraRunning = 0;
    layer->announce(RunEventKind::ExtraEnded, 0, kExtrasTypeExtraLife);
}

void Extras::performedBrokenWallSpecial() {
    RunState& s = layer->state;
    s.magnetActive = true;
    s.wallBreaking = true;
    s.extraRunning = kExtrasTypeBrokenWallSpecial;
    endAfter(kBrokenWallSeconds, &Extras::resetBrokenWallSpecial);
    layer->countBrokenWall();
    layer->announce(RunEventKind::ExtraStarted, kBrokenWallSeconds, kExtrasTypeBrokenWallSpecial);
}

void Extras::resetBrokenWallSpecial() {
    layer->state.magnetActive = false;
    layer->state.wallBreaking = false;
    layer->state.extraRunning = 0;
    layer->announce(RunEventKind::ExtraEnded, 0, kExtrasTypeBrokenWallSpecial);
}

void Extras::performedWideLaneSpecial(float seconds) {
    layer->setWideLane();
    layer->state.extraRunning = kExtrasTypeWideLaneSpecial;
    GameLayer* run = layer;
    run->runAction(tw::Sequence::create({
        tw::DelayTime::create(seconds),
        tw::CallFunc::create([run] { run->resetWideLane(); }),
    }));
    layer->countWideLaneSeconds(static_cast<int>(seconds));
    layer->announce(RunEventKind::ExtraStarted, static_cast<int>(seconds), kExtrasTypeWideLaneSpecial);
}

void Extras::endAfter(float seconds, void (Extras::*end)()) {
    tw::RefPtr<Extras> self(this);
    layer->runAction(tw::Sequence::create({
        tw::DelayTime::create(seconds),
        tw::CallFunc::create([self, end] { ((*self).*end)(); }),
    }));
}
