// Starting and ending the extras.
#include "run/objects/Extras.h"

#include "engine/actions/Actions.h"       // Sequence, DelayTime, CallFunc
#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "engine/render/Sprite.h"    // tw::Sprite
#include "profile/Utility.h"         // Utility::randomIntBetween, setMysteryBoxCount
#include "run/objects/Character.h"      // Character::addCharacterRocketFlame
#include "run/objects/RunCast.h"        // run::RunCast::currentCharacter
#include "run/state/RunContext.h"       // run::RunContext, RunSteps
#include "run/state/RunState.h"         // RunState

// Starts a boost and arranges its end. initWithExtras picks the method for a type; that method
// sets flags in the shared RunState, calls the run's steps where needed, announces the start and
// queues the end as a delayed action on the stage or the character's sprite. The rocket, extra
// life and broken-wall ends clear extraRunning and announce ExtraEnded, while the wide lane hands
// its end to the run's steps. The context and cast are borrowed, so they must outlive the queued
// actions that use them.
Extras* Extras::create(const run::RunContext& context, const run::RunCast& cast) {
    Extras* extras = tw::createAndInit<Extras>();
    if (extras) {
        extras->context = &context;
        extras->cast = &cast;
    }
    return extras;
}

Extras::~Extras() = default;

void Extras::initWithExtras(int type) {
    switch (type) {
        case kExtrasTypeMysteryBox: performedMysteryBox(); return;
        case kExtrasTypeRocketSpecial: performedRocketspecial(); break;
        case kExtrasTypeExtraLife: performedExtraLifeSpecial(); break;
        case kExtrasTypeBrokenWallSpecial: performedBrokenWallSpecial(); break;
        case kExtrasTypeWideLaneSpecial: performedWideLaneSpecial(kWideLaneSeconds); break;
        default: return;
    }
}

// Goes back through initWithExtras with the drawn type, so the chosen extra sets its flags and
// announces its start before the box itself is counted and announced.
void Extras::performedMysteryBox() {
    // 501 ... 504 with equal chances: never another mystery box.
    initWithExtras(Utility::randomIntBetween(kExtrasTypeRocketSpecial, kExtrasTypeWideLaneSpecial + 1));
    // At the largest int the count stays put instead of wrapping to a negative number.
    const int opened = tw::saturatingAdd(Utility::getMysteryBoxCount(), 1);
    Utility::setMysteryBoxCount(opened);
    context->announce(RunEventKind::ExtraCounted, opened, kExtrasTypeMysteryBox);
}

void Extras::performedRocketspecial() {
    RunState& s = *context->state;
    s.wallBreaking = true;
    s.poweredFlight = true;
    s.extraRunning = kExtrasTypeRocketSpecial;
    context->steps->powerActionTimer(static_cast<float>(kRocketSeconds));
    context->announce(RunEventKind::ExtraStarted, kRocketSeconds, kExtrasTypeRocketSpecial);
    Character* character = cast->currentCharacter();
    // With no character there is no sprite to carry the timed sequence, so the special ends at
    // once: ExtraStarted is followed directly by ExtraEnded and extraRunning returns to 0.
    if (!character) {
        removeRocketPower();
        return;
    }
    // The callbacks share this reference, which keeps the extras alive until the sequence is
    // released. The sequence belongs to the character's sprite, so stopping that sprite's actions
    // also cancels the blink and the removal still to come.
    tw::RefPtr<Extras> self(this);
    character->getSprite()->runAction(tw::Sequence::create({
        tw::CallFunc::create([self] { self->addRocketPower(); }),
        tw::DelayTime::create(static_cast<float>(kRocketSeconds)),
        tw::CallFunc::create([self] { self->context->steps->blinkAction(); }),
        tw::CallFunc::create([self] { self->removeRocketPower(); }),
    }));
}

void Extras::addRocketPower() {
    if (Character* character = cast->currentCharacter()) character->addCharacterRocketFlame();
}

// The character is looked up again because it may have gone since the start; the state and the
// announcement are handled either way. Only extraRunning is cleared here, not wallBreaking or
// poweredFlight.
void Extras::removeRocketPower() {
    if (Character* character = cast->currentCharacter()) character->removeCharacterRocketFlame();
    context->state->extraRunning = 0;
    context->announce(RunEventKind::ExtraEnded, 0, kExtrasTypeRocketSpecial);
}

void Extras::performedExtraLifeSpecial() {
    RunState& s = *context->state;
    s.wallBreaking = true;
    s.extraLifeActive = true;
    s.extraRunning = kExtrasTypeExtraLife;
    // The end is queued on the stage rather than on the character's sprite, so it does not depend
    // on a character being present.
    endAfter(kExtraLifeSeconds, &Extras::resetExtraLifeSpecial);
    context->announce(RunEventKind::ExtraStarted, kExtraLifeSeconds, kExtrasTypeExtraLife);
}

void Extras::resetExtraLifeSpecial() {
    // The end clears its flags whatever set them meanwhile.
    context->state->extraLifeActive = false;
    context->state->wallBreaking = false;
    context->state->extraRunning = 0;
    context->announce(RunEventKind::ExtraEnded, 0, kExtrasTypeExtraLife);
}

void Extras::performedBrokenWallSpecial() {
    RunState& s = *context->state;
    s.magnetActive = true;
    s.wallBreaking = true;
    s.extraRunning = kExtrasTypeBrokenWallSpecial;
    endAfter(kBrokenWallSeconds, &Extras::resetBrokenWallSpecial);
    context->steps->countBrokenWall();
    context->announce(RunEventKind::ExtraStarted, kBrokenWallSeconds, kExtrasTypeBrokenWallSpecial);
}

// wallBreaking is a plain flag that the rocket and the extra life set too, not a count, so
// clearing it here drops it for them as well.
void Extras::resetBrokenWallSpecial() {
    context->state->magnetActive = false;
    context->state->wallBreaking = false;
    context->state->extraRunning = 0;
    context->announce(RunEventKind::ExtraEnded, 0, kExtrasTypeBrokenWallSpecial);
}

void Extras::performedWideLaneSpecial(float seconds) {
    context->steps->setWideLane();
    context->state->extraRunning = kExtrasTypeWideLaneSpecial;
    // The callback copies the steps pointer instead of holding the extras, so the steps must still
    // exist when the delay runs out.
    run::RunSteps* steps = context->steps;
    context->stage->runAction(tw::Sequence::create({
        tw::DelayTime::create(seconds),
        tw::CallFunc::create([steps] { steps->resetWideLane(); }),
    }));
    // The cast drops any fraction: 2.5 seconds would be counted and announced as 2, although the
    // lane stays wide for the full 2.5.
    context->steps->countWideLaneSeconds(static_cast<int>(seconds));
    context->announce(RunEventKind::ExtraStarted, static_cast<int>(seconds), kExtrasTypeWideLaneSpecial);
}

// Each call adds an independent timer and replaces none already pending. The captured reference
// keeps the extras alive until `end` has run or the stage drops the action.
void Extras::endAfter(float seconds, void (Extras::*end)()) {
    tw::RefPtr<Extras> self(this);
    context->stage->runAction(tw::Sequence::create({
        tw::DelayTime::create(seconds),
        tw::CallFunc::create([self, end] { ((*self).*end)(); }),
    }));
}
