// GameLayer: set-up of a run, stage entry and exit, touches, the back key, the back-pack sounds
// and loading the character.
#include "run/loop/GameLayer.h"

#include <box2d/box2d.h>  // b2World

#include <cstdlib>  // std::abort

#include "engine/actions/Actions.h"     // Sequence, CallFunc, DelayTime, RepeatForever
#include "engine/core/Director.h"       // tw::Director
#include "engine/core/Log.h"            // tw::logLine, logInfo
#include "engine/io/DesktopSettings.h"  // tw::DesktopPreferences (thrust mode)
#include "engine/physics/ShapeCache.h"  // tw::ShapeCache
#include "engine/render/Sprite.h"       // tw::Sprite
#include "engine/core/SaturatingMath.h"  // tw::saturatingAdd
#include "profile/Utility.h"            // Utility
#include "run/objects/Character.h"              // Character and the four characters
#include "run/contacts/MyContactListener.h"      // MyContactListener
#include "run/objects/RandomParallaxBg.h"       // RandomParallaxBg
#include "run/objects/ObstaclePattern.h"        // ObstaclePattern (the run's pattern maker)
#include "run/objects/SmashEffects.h"           // run::SmashEffects
#include "run/objects/WallPool.h"               // run::WallPool
#include "run/objects/UserData.h"               // UserData
#include "run/loop/RunTrace.h"           // run::appendRunTraceFields
#include "game/GameBridge.h"           // GameBridge::requestQuit

namespace {
/// See GameLayer::setStageEntryHook.
void (*stageEntryHook)(GameLayer*) = nullptr;

/// The stuck warnings are drawn above the far background and the cave pieces, which are added
/// to the layer later at the default drawing order and would otherwise cover them.
constexpr int kWarningZ = 3;
}  // namespace

GameLayer* GameLayer::create(SceneType type) { return tw::createAndInit<GameLayer>(type); }

void GameLayer::setStageEntryHook(void (*hook)(GameLayer* layer)) { stageEntryHook = hook; }

GameLayer::~GameLayer() {
    // Normally everything went at onExit; a layer that never entered the stage still owns its
    // character and world.
    if (character) character->release();
    character = nullptr;
    if (world) destroyAllBodies();
}

bool GameLayer::init(SceneType type) {
    if (!tw::Layer::init()) return false;
    winSize = tw::Director::getInstance()->getWinSize();
    context_.stage = this;
    context_.winSize = winSize;
    context_.state = &state;
    context_.steps = this;
    walls_ = std::make_unique<run::WallPool>("obstacle_20.png", winSize);
    patterns_ = ObstaclePattern::create();
    cast_ = run::RunCast{&character, &obstacles, &coins, walls_.get()};
    // The rules' listener exists from the start (a layer off stage can apply rules too); the
    // world it listens to comes with the stage entry.
    contactListener = std::make_unique<MyContactListener>(run::ContactRun{&context_, &cast_, this});
    state.sceneType = type;
    Utility::setSceneType(type);
    state.nextObstacleAt = static_cast<int>(0.15f * winSize.width);
    state.running = true;
    state.verticalSpeed = 0.01f;
    state.paddleLoop = true;
    state.scoreMultiplier = 1;
    state.flyState = "";
    state.straightCave = true;
    setBackKeyEnabled(true);
    setPauseRequestEnabled(true);

    if (state.sceneType == kSceneTypeNormal) {
        state.score = 0;
        state.phaseThreshold = Utility::randomIntBetween(25, 30);
        state.touchEnabled = true;
        state.obstaclesActive = true;
        state.nextCoinsAt = static_cast<int>(2.f * winSize.width);
        Utility::isPauseScene = false;
        Utility::isGameScene = true;
        Utility::setTotalGamesPlayed(tw::saturatingAdd(Utility::getTotalGamesPlayed(), 1));
        extras = Extras::create(context_, cast_);
    } else {
        state.score = 1;
        state.phaseThreshold = 5;
        state.touchEnabled = false;
        state.obstaclesActive = false;
    }

    // Stuck warnings, shown by the game clock while the cave is stopped against a wall.
    const tw::Vec2 thumbPosition(0.85f * winSize.width, 0.25f * winSize.height);
    thumb0 = UserData::initWithFileName("thumb_0.png");
    thumb1 = UserData::initWithFileName("thumb_1.png");
    for (tw::Sprite* thumb : {thumb0, thumb1}) {
        thumb->setPosition(thumbPosition);
        thumb->setVisible(false);
        addChild(thumb, kWarningZ);
    }
    smash_ = std::make_unique<run::SmashEffects>(this, winSize, cast_,
                                                 [this](tw::Node* icon) { removeBlastSprite(icon); });
    if (state.sceneType == kSceneTypeHelp) setUpHelpRun();
    return true;
}

void GameLayer::onEnter() {
    tw::Layer::onEnter();
    Utility::setShouldPlayBackgroundMusic(false);
    Utility::playOrPauseMusic("gameTheme.mp3");
    playBackPackThrust();
    playBackPackPadding();
    setPhysics();

    shapeLoader = &tw::ShapeCache::getInstance();
    shapeLoader->addShapesWithFile("gamePhysics.plist");
    context_.shapes = shapeLoader;

    schedule(&GameLayer::tick);
    schedule(&GameLayer::updateMovingObjects);
    if (stageEntryHook) stageEntryHook(this);  // after the run's call-backs

    loadCharactor();
    if (state.sceneType == kSceneTypeHelp) coverCharacterWithFirstPage();
    addOneTimeBg();
    addUpperInitialObjects();
    addLowerInitialObjects();
    if (state.sceneType == kSceneTypeNormal) startPickUps();

    runAction(tw::RepeatForever::create(tw::Sequence::create({
        tw::CallFunc::create([this] { setScore(); }),
        tw::DelayTime::create(0.01f),
    })));
    runAction(tw::RepeatForever::create(tw::Sequence::create({
        tw::CallFunc::create([this] { setGameTime(); }),
        tw::DelayTime::create(1.f),
    })));

    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    state.touchRegistered = true;
}

void GameLayer::onExit() {
    // A debug line, like an objective's completion: in the log file, on the console with --verbose.
    tw::logInfo("RUN: onexit called");
    removeLayerObjects();
    tw::Layer::onExit();
}

void GameLayer::setPhysics() {
    world = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
    world->SetContinuousPhysics(true);
    context_.world = world.get();
    world->SetContactListener(contactListener.get());
}

float GameLayer::getGameSpeed() const { return context_.speed(); }

// ---- Character ---------------------------------------------------------------------------

void GameLayer::loadCharactor() {
    if (character) unloadCharacter();
    switch (Utility::getCharactorType()) {
        case kCharacterTypeJohnyOrange: character = new JohnyOrangeCharacter(context_); break;
        case kCharacterTypeBellaRed: character = new BellaRedCharater(context_); break;
        case kCharacterTypeVinnyGreen: character = new VinnyGreenCharacter(context_); break;
        default: character = new NormanBlueCharacter(context_); break;
    }
}

void GameLayer::unloadCharacter() {
    if (!character) return;
    if (character->bodyRecord) character->bodyRecord->setReadyForDeletion(true);
    if (character->sensorRecord) character->sensorRecord->setReadyForDeletion(true);
    character->release();
    character = nullptr;
}

// ---- Touches and the back key --------------------------------------------------------------

// In the toggle mode a press starts the climb and the next press ends it, whatever the touches'
// ends do; a climb counts as one tap in either mode.
bool GameLayer::onTouchBegan(const tw::Touch& /*touch*/) {
    if (!state.touchEnabled || tw::Director::getInstance()->isPaused()) return false;
    if (state.thrustLatched) {
        state.thrustLatched = false;
        endClimb();
        return true;
    }
    Utility::resumeSound(state.paddleSoundId);
    Utility::resumeSound(state.thrustSoundId);
    state.ceilingTouched = false;
    state.flyState = "flyUp";
    if (character) character->addCharacterFlameAnimation();
    state.verticalSpeed = 0.001f;
    state.thrustLatched = thrustToggles();
    ++state.tapCount;
    announce(RunEventKind::Tap, state.tapCount);
    return true;
}

void GameLayer::onTouchEnded(const tw::Touch& /*touch*/) {
    if (!state.thrustLatched) endClimb();
}

void GameLayer::endClimb() {
    state.flyState = "flyDown";
    if (character) character->removeCharacterFlameAnimation();
    state.verticalSpeed = 0.001f;
    state.grassAnimPlayed = false;
    Utility::pauseSound(state.paddleSoundId);
    Utility::pauseSound(state.thrustSoundId);
}

bool GameLayer::thrustToggles() {
    return tw::DesktopPreferences::getInstance().get().thrustMode == tw::ThrustMode::Toggle;
}

void GameLayer::onBackKey() { GameBridge::requestQuit(GameBridge::kGameSceneSelectors); }

bool GameLayer::onPauseRequest() {
    // The pause screen, once open, is asked before this layer and resumes instead. A dying or
    // ended run has nothing to pause; the key is still taken, so it never becomes the back key.
    if (!state.controlsLocked && !runEnded()) announce(RunEventKind::PauseRequested);
    return true;
}

void GameLayer::resetListener(tw::Ref* /*sender*/, void* /*data*/) { tw::Director::getInstance()->end(); }

// ---- Back-pack sounds ----------------------------------------------------------------------

void GameLayer::playBackPackThrust() { state.thrustSoundId = Utility::playSound("backPackThrust.mp3"); }

void GameLayer::playBackPackPadding() {
    // The id about to be replaced can no longer be resumed: a paused one would hold its mixer
    // channel for ever, one still playing ends by itself.
    Utility::releasePausedSound(state.paddleSoundId);
    state.paddleSoundId = Utility::playSound("backPaddle.mp3");
    if (!state.paddleLoop || state.paddleRepeating) return;
    // One endless repeat instead of a new wait per play: the same 3-second rhythm, and no
    // allocation in the frames between.
    state.paddleRepeating = true;
    runAction(tw::RepeatForever::create(tw::Sequence::create({
        tw::DelayTime::create(3.f),
        tw::CallFunc::create([this] { playBackPackPadding(); }),
    })));
}

// ---- Events and trace --------------------------------------------------------------------------

void GameLayer::announce(RunEventKind kind, int value, int detail) {
    // Listeners may create and destroy bodies, which Box2D refuses inside its step: an event
    // from a contact call-back is a programmer error (the contact rules run after the step).
    if (world && world->IsLocked()) {
        tw::logLine("RUN: event %d announced inside the physics step", static_cast<int>(kind));
        std::abort();
    }
    events_.send(*this, RunEvent{kind, value, detail});
}

void GameLayer::appendTraceFields(std::string& json) const { run::appendRunTraceFields(*this, json); }
