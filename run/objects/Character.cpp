// The character: visible sprite, body and squeeze sensor, vertical flight and decorations.
//
// Index: decoration table - construction and bodies - flight - flames, rocket flame and eyes
#include "run/objects/Character.h"

#include <box2d/box2d.h>  // b2World, b2BodyDef, b2CircleShape, b2PolygonShape, b2FixtureDef

#include "engine/actions/Actions.h"    // RepeatForever, Sequence, CallFunc, DelayTime
#include "engine/actions/Animate.h"    // tw::Animate
#include "engine/core/Log.h"           // tw::logLine
#include "engine/render/Sprite.h"      // tw::Sprite
#include "engine/render/SpriteFrame.h" // tw::SpriteFrame (a decoration's first frame)
#include "profile/Utility.h"           // Utility::isIPad, getCharactorType
#include "run/objects/CMAnimation.h"           // CMAnimation::animationWithFrame
#include "run/state/FlightStep.h"            // run::grownVerticalStep
#include "run/objects/Meters.h"                // run::toMeters
#include "run/objects/RunSprites.h"            // run::spriteWithFrame
#include "run/objects/UserData.h"              // UserData
#include "run/state/RunContext.h"              // run::RunContext
#include "run/state/RunState.h"                // RunState

namespace {

// ---- Decorations: frame, animation prefix and place (fractions of the sprite's size) -------

struct Decoration {
    const char* frame;
    const char* prefix;
    float x, y;
};

struct CharacterDecorations {
    Decoration flame;
    Decoration puff;
    Decoration rocket;
    Decoration eyes;  // frame null: no eyes
    float eyesScale;
};

// Types 0 and 2 use each other's rocket-flame frames.
const CharacterDecorations kDecorations[kCharacterTypeCount] = {
    {{"flameChar0_0.png", "flameChar0_", 0.f, 0.32f},
     {"withoutFlameChar0_0.png", "withoutFlameChar0_", 0.f, 0.37f},
     {"flameRocketChar2_0.png", "flameRocketChar2_", 0.15f, 0.35f},
     {nullptr, nullptr, 0.f, 0.f}, 1.f},
    {{"flameChar1_0.png", "flameChar1_", 0.16f, 0.7f},
     {"withoutFlameChar1_0.png", "withoutFlameChar1_", 0.3f, 0.74f},
     {"flameRocketChar1_0.png", "flameRocketChar1_", 0.18f, 0.62f},
     {"eyesChar1.png", nullptr, 0.87f, 0.66f}, 1.f},
    {{"flameChar2_0.png", "flameChar2_", -0.1f, 0.1f},
     {"withoutFlameChar2_0.png", "withoutFlameChar2_", 0.04f, 0.22f},
     {"flameRocketChar0_0.png", "flameRocketChar0_", 0.15f, 0.38f},
     {"eyesChar2.png", nullptr, 0.76f, 0.45f}, 1.f},
    {{"flameChar3_0.png", "flameChar3_", -0.04f, 0.28f},
     {"withoutFlameChar3_0.png", "withoutFlameChar3_", 0.05f, 0.42f},
     {"flameRocketChar3_0.png", "flameRocketChar3_", 0.17f, 0.35f},
     {"eyesChar3.png", nullptr, 0.828f, 0.54f}, 0.52f},
};

const CharacterDecorations& decorationsForSelected() {
    int type = Utility::getCharactorType();
    if (type < 0 || type >= kCharacterTypeCount) type = 0;
    return kDecorations[type];
}

constexpr int kCharacterZ = 2;
constexpr float kFrameDelay = 0.05f;

/// The numbered animation of `prefix` looping forever (autoreleased), or null when its frames
/// do not exist.
tw::Action* loopForever(const std::string& prefix, int count) {
    tw::Animation* animation = CMAnimation::animationWithFrame(prefix, count, kFrameDelay);
    return animation ? tw::RepeatForever::create(tw::Animate::create(animation)) : nullptr;
}

/// Runs the numbered animation forever on `sprite`, when its frames exist.
void animateForever(tw::Sprite* sprite, const std::string& prefix, int count) {
    if (tw::Action* loop = loopForever(prefix, count)) sprite->runAction(loop);
}

/// Removes a decoration from its parent and forgets it; nothing when there is none.
void dropDecoration(tw::RefPtr<tw::Sprite>& decoration) {
    if (!decoration) return;
    decoration->removeFromParent(true);
    decoration.reset();
}

b2Body* createCharacterBody(b2World* world, UserData* record, b2Vec2 position) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    def.allowSleep = false;  // bodies only teleported would fall asleep and miss contacts
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);
    return world->CreateBody(&def);
}

}  // namespace

// ---- Construction and bodies -----------------------------------------------------------------

Character::~Character() {
    // The visible sprite lives on until the next tick removes it, and during a death and the
    // continue offer that tick does not come: its start-flame timer must not call back into a
    // character that is gone.
    if (tw::Sprite* sprite = getSprite()) sprite->stopActionByTag(kStartFlameTimerTag);
}

tw::Sprite* Character::getSprite() const { return bodyRecord ? bodyRecord->getSprite() : nullptr; }

tw::Vec2 Character::decorationPosition(float fx, float fy) const {
    const tw::Size size = getSprite()->getContentSize();
    return tw::Vec2(fx * size.width, fy * size.height);
}

void Character::initCharacter(const run::RunContext& runContext, const std::string& firstFrame,
                              const std::string& prefix, int frames) {
    context = &runContext;
    winSize = context->winSize;
    body = nullptr;
    tinyPending = tinyReshaped = frozen = false;

    bodyRecord = UserData::createWithFrameName(firstFrame);
    bodyRecord->setUserDataType(kBodyKindCharacter);
    createBodyAndShape();

    tw::Sprite* sprite = getSprite();
    animateForever(sprite, prefix, frames);
    sprite->setPosition(tw::Vec2(0.25f * winSize.width, 0.5f * winSize.height));
    context->stage->addChild(sprite, kCharacterZ);

    // The character starts a run with its flame lit for ten seconds.
    tw::Action* startFlame = tw::Sequence::create({
        tw::CallFunc::create([this] { addCharacterFlameAnimation(); }),
        tw::DelayTime::create(10.f),
        tw::CallFunc::create([this] { removeCharacterFlameAnimation(); }),
    });
    startFlame->setTag(kStartFlameTimerTag);
    sprite->runAction(startFlame);
    bodyRecord->setReadyForDeletion(false);

    sensorRecord = UserData::createWithFrameName(firstFrame);
    sensorRecord->setUserDataType(kBodyKindSqueezeSensor);
    sensorRecord->setVirtualUserDataType(kGroupKindSqueezeSensor);
    tw::Sprite* sensorSprite = sensorRecord->getSprite();
    context->stage->addChild(sensorSprite, 0);
    sensorSprite->setVisible(false);
    sensorSprite->setPosition(sprite->getPosition());

    // The squeeze sensor: a vertical line through the centre, twice the sprite's height long.
    // Each body holds one reference to its record, given back when tick destroys the body.
    sensorRecord->retain();
    sensorBody = createCharacterBody(context->world, sensorRecord.get(), b2Vec2(0.f, 0.f));
    b2PolygonShape line;
    line.SetAsBox(0.f, sprite->getContentSize().height / kPointsPerMeter);
    b2FixtureDef fixture;
    fixture.shape = &line;
    fixture.density = 0.f;
    fixture.friction = 0.8f;
    fixture.restitution = 0.f;
    fixture.filter.categoryBits = kCategorySqueezeSensor;
    fixture.filter.maskBits = kMaskCharacter;
    fixture.filter.groupIndex = kGroupIndexCharacter;
    sensorBody->CreateFixture(&fixture);
}

float Character::bodyRadius(bool fullSize) const {
    const tw::Sprite* sprite = getSprite();
    return sprite->getContentSize().width * (fullSize ? 1.f : sprite->getScale()) * 0.34f;
}

void Character::createBodyAndShape() {
    tw::Sprite* sprite = getSprite();
    bodyRecord->retain();  // held by the body
    body = createCharacterBody(context->world, bodyRecord.get(),
                               run::toMeters(sprite->getPosition()));
    b2CircleShape circle;
    // Scaled with the sprite, so tiny mode's rebuilt body is as small as the character looks.
    circle.m_radius = bodyRadius() / kPointsPerMeter;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.f;
    fixture.friction = 0.8f;
    fixture.restitution = 0.f;
    b2Fixture* created = body->CreateFixture(&fixture);
    b2Filter filter;
    filter.categoryBits = kCategoryCharacterBody;
    filter.maskBits = kMaskCharacter;
    filter.groupIndex = kGroupIndexCharacter;
    created->SetFilterData(filter);
}

// ---- Flight ----------------------------------------------------------------------------------

float Character::getMultiplier() {
    context->state->verticalSpeed =
        run::grownVerticalStep(context->state->verticalSpeed, Utility::isIPad(), context->speed());
    multiplier = context->state->verticalSpeed;
    return multiplier;
}

void Character::flyUp() {
    tw::Sprite* sprite = getSprite();
    const float y0 = sprite->getPositionY();
    if (body) body->SetLinearVelocity(b2Vec2(0.f, 22.f));
    if (!context->state->upBlocked) {
        sprite->setPositionY(y0 + getMultiplier());
        sensorRecord->getSprite()->setPosition(sprite->getPosition());
    }
    // A character that left the top of the screen comes back from below.
    if (y0 > winSize.height && context->state->running) sprite->setPositionY(-0.1f * winSize.height);
}

void Character::flyDown() {
    tw::Sprite* sprite = getSprite();
    const float y0 = sprite->getPositionY();
    if (!context->state->downBlocked) {
        sprite->setPositionY(y0 - getMultiplier());
        sensorRecord->getSprite()->setPosition(sprite->getPosition());
    }
    // A character that left the bottom comes back from above.
    if (y0 < 0.f && context->state->touchEnabled) sprite->setPositionY(1.1f * winSize.height);
}

// ---- Flames, rocket flame and eyes -----------------------------------------------------------

// The flame and the puff are made once per character, with their looping animations, and are
// only shown, hidden and restarted from then on: a press or a release allocates nothing.
void Character::addCharacterFlameAnimation() {
    const Decoration& flame = decorationsForSelected().flame;
    lightFlame(flame.frame, flame.prefix, 4, decorationPosition(flame.x, flame.y));
}

void Character::removeCharacterFlameAnimation() {
    const Decoration& puff = decorationsForSelected().puff;
    putOutFlame(puff.frame, puff.prefix, 2, decorationPosition(puff.x, puff.y));
}

void Character::runFlameAnimations(const std::string& frame, const std::string& prefix,
                                   int count, tw::Vec2 position) {
    lightFlame(frame.c_str(), prefix.c_str(), count, position);
}

void Character::stopFlameAnimations(const std::string& frame, const std::string& prefix,
                                    int count, tw::Vec2 position) {
    putOutFlame(frame.c_str(), prefix.c_str(), count, position);
}

void Character::lightFlame(const char* frame, const char* prefix, int count, tw::Vec2 position) {
    hideLooping(noFlameSprite.get(), puffLoop_);  // never a flame and a puff together
    showLooping(flameSprite, flameLoop_, frame, prefix, count, getSprite()->getZOrder() - 10, position);
}

void Character::putOutFlame(const char* frame, const char* prefix, int count, tw::Vec2 position) {
    hideLooping(flameSprite.get(), flameLoop_);
    showLooping(noFlameSprite, puffLoop_, frame, prefix, count, 0, position);
}

void Character::showLooping(tw::RefPtr<tw::Sprite>& decoration, DecorationLoop& loop, const char* frame,
                            const char* prefix, int count, int z, tw::Vec2 position) {
    if (!decoration) {
        decoration = run::spriteWithFrame(frame);
        getSprite()->addChild(decoration.get(), z);
        loop.firstFrame = decoration->getSpriteFrame();
        loop.action = loopForever(prefix, count);
    }
    if (loop.firstFrame) decoration->setSpriteFrame(loop.firstFrame.get());  // from its start, as new
    decoration->setPosition(position);
    decoration->setVisible(true);
    if (!loop.action) return;
    decoration->stopAction(loop.action.get());
    decoration->runAction(loop.action.get());
}

void Character::hideLooping(tw::Sprite* decoration, DecorationLoop& loop) {
    if (!decoration) return;
    decoration->setVisible(false);
    if (loop.action) decoration->stopAction(loop.action.get());
}

void Character::addCharacterRocketFlame() {
    const Decoration& rocket = decorationsForSelected().rocket;
    runCharacterRocketFlame(rocket.frame, rocket.prefix, 4, decorationPosition(rocket.x, rocket.y));
    tw::logInfo("addCharacterRocketFlame");
}

void Character::runCharacterRocketFlame(const std::string& frame, const std::string& prefix,
                                        int count, tw::Vec2 position) {
    dropDecoration(rocketFlameSprite);
    rocketFlameSprite = run::spriteWithFrame(frame);
    rocketFlameSprite->setPosition(position);
    getSprite()->addChild(rocketFlameSprite.get(), getSprite()->getZOrder() - 10);
    animateForever(rocketFlameSprite.get(), prefix, count);
}

void Character::removeCharacterRocketFlame() {
    if (rocketFlameSprite) rocketFlameSprite->stopAllActions();
    dropDecoration(rocketFlameSprite);
}

void Character::addEyesAnimation() {
    removeEyesAnimation();
    const CharacterDecorations& decorations = decorationsForSelected();
    if (!decorations.eyes.frame) return;  // Norman Blue shows no eyes
    eyesSprite = run::spriteWithFrame(decorations.eyes.frame);
    eyesSprite->setScale(decorations.eyesScale);
    eyesSprite->setPosition(decorationPosition(decorations.eyes.x, decorations.eyes.y));
    getSprite()->addChild(eyesSprite.get(), getSprite()->getZOrder());
}

void Character::removeEyesAnimation() { dropDecoration(eyesSprite); }

// ---- The four characters ---------------------------------------------------------------------

NormanBlueCharacter::NormanBlueCharacter(const run::RunContext& context) {
    initCharacter(context, "char0_0.png", "char0_", 20);
}
JohnyOrangeCharacter::JohnyOrangeCharacter(const run::RunContext& context) {
    initCharacter(context, "char1_0.png", "char1_", 20);
}
BellaRedCharater::BellaRedCharater(const run::RunContext& context) {
    initCharacter(context, "char2_0.png", "char2_", 4);
}
VinnyGreenCharacter::VinnyGreenCharacter(const run::RunContext& context) {
    initCharacter(context, "char3_0.png", "char3_", 9);
}
