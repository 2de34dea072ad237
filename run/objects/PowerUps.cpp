// Pick-ups and stars: building them, and the four effects with their end steps.
//
// Index: building - dispatch - speed burst and super rocket - bubble shield - tiny mode - star
#include "run/objects/PowerUps.h"

#include <algorithm>  // std::max

#include "engine/actions/Actions.h"  // RepeatForever, Sequence, MoveBy, RotateBy, Blink, DelayTime, CallFunc
#include "engine/render/Sprite.h"    // tw::Sprite
#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "profile/Utility.h"         // Utility::getBarsInUpgrades, playSound, getTotalStars
#include "run/objects/Character.h"      // Character
#include "run/objects/RunCast.h"        // run::RunCast::currentCharacter
#include "run/objects/RunObjectBody.h"  // run::createObjectBody
#include "run/objects/RunSprites.h"     // run::spriteWithFrame
#include "run/state/RunContext.h"       // run::RunContext, RunSteps (power-end steps)
#include "run/state/RunState.h"         // RunState

namespace {
/// The score multiplier a power gives: its upgrade level, at least 1. A profile that never saw
/// the main menu's level initialisation reads level 0, which would make every smash worth 0.
int multiplierOf(PowerType power) { return std::max(1, Utility::getBarsInUpgrades(power)); }

/// Tags of pick-ups and stars: from 1000, one per object, for the life of the process.
int powerUpTagCounter = 1000;
// One above kObjectDrawOrder, so pick-ups are drawn over walls, coins and the character.
constexpr int kPickUpDrawOrder = 3;
}  // namespace

// ---- Building --------------------------------------------------------------------------------

PowerUps::~PowerUps() = default;

// Drops only this object's reference to the record. The body took its own in createObjectBody, so
// its user data stays valid until the body is destroyed. getSprite returns null from here on.
void PowerUps::onExit() {
    userData.reset();
    tw::Node::onExit();
}

// Reads the counter without advancing it; a tag is used up only when initPowerUp builds an object.
int PowerUps::nextPowerUpTag() { return powerUpTagCounter; }
void PowerUps::setNextPowerUpTag(int tag) { powerUpTagCounter = tag; }

tw::Sprite* PowerUps::getSprite() const { return userData ? userData->getSprite() : nullptr; }

void PowerUps::initPowerUp(const run::RunContext& runContext, const run::RunCast& runCast,
                           const std::string& frameName, int kind, tw::Vec2 position) {
    // Both are kept as plain pointers and read again by the delayed end steps, so the run's
    // context and cast must outlive every effect started here.
    context = &runContext;
    cast = &runCast;
    winSize = context->winSize;
    userData = UserData::createWithFrameName(frameName);
    userData->setUserDataType(kind);
    userData->setCollision(false);
    // The post-increment hands out the current value: the first object gets 1000 and
    // nextPowerUpTag then answers 1001.
    userData->setTag(powerUpTagCounter++);
    userData->setVirtualUserDataType(kGroupKindPickUp);
    tw::Sprite* sprite = userData->getSprite();
    sprite->setTag(userData->getTag());

    sprite->setPosition(position);
    context->stage->addChild(sprite, kPickUpDrawOrder);
    userData->setReadyForDeletion(false);
    if (kind == kBodyKindSuperRocket || kind == kBodyKindStar) {
        // The two moves cancel out, so the sprite does not drift. In a window 320 points high it
        // rises 12.8 points, and the body follows because it is steered to its sprite.
        const float bob = 0.04f * winSize.height;
        sprite->runAction(tw::RepeatForever::create(tw::Sequence::create({
            tw::MoveBy::create(0.6f, tw::Vec2(0.f, bob)),
            tw::MoveBy::create(0.6f, tw::Vec2(0.f, -bob)),
        })));
    }
    // Comes last because the body starts at the sprite's position and holds the finished record.
    // The call also sets the sprite's anchor point from the shape.
    body = run::createObjectBody(*context, userData.get(), sprite->getPosition(), frameName);
}

// The five subclasses add no behaviour; each constructor only forwards to initPowerUp. The effect
// is chosen by the record's kind, not by the class, so callers must pass the kind that matches the
// class.
SpeedBurst::SpeedBurst(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName,
                       int kind, tw::Vec2 position) {
    initPowerUp(context, cast, frameName, kind, position);
}
SuperRocket::SuperRocket(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName,
                         int kind, tw::Vec2 position) {
    initPowerUp(context, cast, frameName, kind, position);
}
BubbleShield::BubbleShield(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName,
                           int kind, tw::Vec2 position) {
    initPowerUp(context, cast, frameName, kind, position);
}
TinyMode::TinyMode(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName,
                   int kind, tw::Vec2 position) {
    initPowerUp(context, cast, frameName, kind, position);
}
Star::Star(const run::RunContext& context, const run::RunCast& cast, const std::string& frameName,
           int kind, tw::Vec2 position) {
    initPowerUp(context, cast, frameName, kind, position);
}

// ---- Dispatch --------------------------------------------------------------------------------

void PowerUps::actionPerformed(UserData* record, float bonusSeconds) {
    if (!record) return;
    // Uses the raw upgrade level, without the minimum of 1 that multiplierOf applies. Level 0 with
    // no bonus still lasts 2 seconds, and level 3 with a bonus of 1.5 lasts 6.5.
    auto seconds = [bonusSeconds](PowerType power) {
        return effectSeconds(Utility::getBarsInUpgrades(power), bonusSeconds);
    };
    // The kind comes from the record passed in, not from this object's own userData. Kinds not
    // listed have no effect.
    switch (record->getUserDataType()) {
        case kBodyKindSpeedBurst: actionPerformedSpeedBurst(seconds(kPowerTypeSpeedBurst)); break;
        case kBodyKindSuperRocket: actionPerformedSuperRocket(seconds(kPowerTypeSuperRocket)); break;
        case kBodyKindBubbleShield: actionPerformedBubbleShield(seconds(kPowerTypeBubbleShield)); break;
        case kBodyKindTinyMode: actionPerformedTinyMode(seconds(kPowerTypeTinyMode)); break;
        case kBodyKindStar: actionPerformedByStar(); break;
        default: break;
    }
}

// ---- Speed burst and super rocket ------------------------------------------------------------

void PowerUps::actionPerformedSpeedBurst(float seconds) {
    context->state->scoreMultiplier = multiplierOf(kPowerTypeSpeedBurst);
    context->state->wallBreaking = true;
    context->state->poweredFlight = true;
    context->state->obstaclesActive = true;
    context->state->magnetActive = true;
    // Nothing in this method clears the flags set above; the length of the effect is handed to the
    // run's steps instead.
    context->steps->powerActionTimer(seconds);
    context->steps->addStarsParticle();
    Character* character = cast->currentCharacter();
    // Flags and timer are already set, so a run without a character loses only the spin and blink.
    // Those take 1.3 seconds in total, whatever the length of the effect.
    if (!character) return;
    character->getSprite()->runAction(tw::Sequence::create({
        tw::RotateBy::create(0.3f, 360.f),
        tw::Blink::create(1.f, 10),
    }));
}

// Unlike the speed burst, this leaves the score multiplier and obstaclesActive as they are and
// does not animate the character.
void PowerUps::actionPerformedSuperRocket(float seconds) {
    context->state->wallBreaking = true;
    context->state->poweredFlight = true;
    context->state->magnetActive = true;
    context->steps->powerActionTimer(seconds);
    context->steps->addStarsParticle();
}

// ---- Bubble shield ---------------------------------------------------------------------------

void PowerUps::actionPerformedBubbleShield(float seconds) {
    context->state->shieldActive = true;
    Character* character = cast->currentCharacter();
    if (!character) return;
    tw::Sprite* sprite = character->getSprite();
    tw::Sprite* bubble = run::spriteWithFrame("bigBubble.png");
    const tw::Size size = sprite->getContentSize();
    // A child's position is measured in its parent's own space, so half the content size centres
    // the bubble: (40, 30) on an 80 by 60 sprite. As a child it also moves and scales with the
    // character.
    bubble->setPosition(tw::Vec2(size.width / 2.f, size.height / 2.f));
    sprite->addChild(bubble, 3, kBubbleTag);
    // The end steps run after the pick-up has left the run: the action keeps it alive.
    tw::RefPtr<PowerUps> self(this);
    // The blink comes on top of the delay, so the shield holds for one second more than `seconds`:
    // level 2 without a bonus gives 4 + 1 = 5 seconds.
    sprite->runAction(tw::Sequence::create({
        tw::DelayTime::create(seconds),
        tw::Blink::create(1.f, 10),
        tw::CallFunc::create([self] { self->removeBubbleSprite(); }),
    }));
}

void PowerUps::removeBubbleSprite() {
    context->state->shieldActive = false;
    // Looked up again instead of captured when the shield started, because a continue can put
    // another character in the slot and the slot can be null in between.
    if (Character* character = cast->currentCharacter()) {
        character->getSprite()->removeChildByTag(kBubbleTag, true);
    }
}

// ---- Tiny mode -------------------------------------------------------------------------------

void PowerUps::actionPerformedTinyMode(float seconds) {
    context->state->scoreMultiplier = multiplierOf(kPowerTypeTinyMode);
    context->state->magnetActive = true;
    Character* character = cast->currentCharacter();
    if (!character) return;
    tw::Sprite* sprite = character->getSprite();
    // Scaling the sprite does not change the fixtures of its Box2D body, so the flags below ask
    // for the body to be reshaped separately.
    sprite->setScale(0.7f);
    // A new tiny mode always asks for a fresh reshape, also after an earlier tiny mode.
    character->tinyPending = true;
    character->tinyReshaped = false;
    tw::RefPtr<PowerUps> self(this);
    // With `seconds` at 5, the blink starts at 5 and the size is reset at 6. The blink runs as an
    // action of its own, so the one-second delay after it is what makes the reset wait for its
    // end.
    sprite->runAction(tw::Sequence::create({
        tw::DelayTime::create(seconds),
        tw::CallFunc::create([self] { self->blinkSpriteDuringPowerEnd(); }),
        tw::DelayTime::create(1.f),
        tw::CallFunc::create([self] { self->resetCharSize(); }),
    }));
}

void PowerUps::blinkSpriteDuringPowerEnd() {
    if (Character* character = cast->currentCharacter()) {
        // The blink's length must match the one-second delay in actionPerformedTinyMode, or the
        // reset comes before or after the warning ends.
        character->getSprite()->runAction(tw::Blink::create(1.f, 10));
    }
}

void PowerUps::resetCharSize() {
    Utility::playSound("ouch.mp3");
    // The run's state is put back before the character is checked, so magnet and multiplier are
    // reset even when the slot is empty.
    context->state->magnetActive = false;
    context->state->tinyActive = false;
    context->state->scoreMultiplier = 1;
    Character* character = cast->currentCharacter();
    if (!character) return;
    character->getSprite()->setScale(1.f);
    // Only a request: the sprite has its full size at once, while the body changes when the flag
    // is handled.
    character->tinyRestore = true;
}

// ---- Star ------------------------------------------------------------------------------------

void PowerUps::actionPerformedByStar() {
    // The saturating add keeps a total at the top of its range from wrapping round. A star needs
    // neither a duration nor a character.
    Utility::setTotalStars(tw::saturatingAdd(Utility::getTotalStars(), 1));
}
