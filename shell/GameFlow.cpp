// GameFlow: scene building and what follows a run.
#include "shell/GameFlow.h"

#include "engine/core/Director.h"  // tw::Director::replaceScene
#include "engine/core/Log.h"       // tw::logLine
#include "engine/core/Scene.h"     // tw::Scene
#include "game/GameTypes.h"        // kSceneTypeNormal, kSceneTypeHelp
#include "menus/ObjectiveScene.h"          // ObjectiveScene
#include "menus/UpgradeScene.h"            // UpgradeScene
#include "objectives/ObjectiveChain.h"    // objectives::offerFirstObjectives
#include "objectives/ObjectiveTracker.h"  // ObjectiveTracker
#include "overlays/HUDLayer.h"            // HUDLayer
#include "profile/Utility.h"       // Utility::addSpriteSheet, raiseUnsetUpgradeLevels
#include "run/GameLayer.h"         // GameLayer::events, state
#include "run/GameScene.h"         // GameScene

namespace {

/// A run of `type`, with the sheets of the menu loaded (the run's pictures live there too) and
/// the upgrade levels the menu would have raised.
tw::Scene* createRun(SceneType type) {
    for (const char* sheet : {"character", "bgTexture", "buttonTexture"}) Utility::addSpriteSheet(sheet);
    // What entering the menu does for the profile: no power-up plays below level 1, and a fresh
    // profile is offered objectives 1-3.
    Utility::raiseUnsetUpgradeLevels();
    objectives::offerFirstObjectives();
    return GameScene::create(type);
}

}  // namespace

GameFlow& GameFlow::instance() {
    static GameFlow flow;
    return flow;
}

void GameFlow::install() {
    SceneFlow::install(this);
    GameScene::setAttachment([this](GameScene& scene, GameLayer& layer) { attachToRun(scene, layer); });
}

void GameFlow::uninstall() {
    if (SceneFlow::isInstalled() && &SceneFlow::current() == this) SceneFlow::install(nullptr);
    GameScene::setAttachment(nullptr);
}

void GameFlow::attachToRun(GameScene& scene, GameLayer& layer) {
    // The HUD hears each event first, so a completion panel never waits on a stale label.
    if (HUDLayer* hud = HUDLayer::create(&layer)) scene.addChild(hud, HUDLayer::kDrawOrder);
    ObjectiveTracker::instance().attach(layer);
    // The flow listens last: whatever else reacts to a run's end has done so when it moves on.
    layer.events().add(this);
}

tw::Scene* GameFlow::createScene(Screen screen) {
    switch (screen) {
        case Screen::Game: return createRun(kSceneTypeNormal);
        case Screen::Help: return createRun(kSceneTypeHelp);
        case Screen::Upgrade: return UpgradeScene::create(kObjectiveStatusPowerUps);
        case Screen::Objectives: return ObjectiveScene::create();
        case Screen::MainMenu:
        case Screen::Scores:
        case Screen::About: break;
    }
    tw::logLine("FLOW: there is no %s screen in this build; starting a run instead", screenName(screen));
    return createRun(kSceneTypeNormal);
}

void GameFlow::show(Screen screen) {
    if (tw::Scene* scene = createScene(screen)) tw::Director::getInstance()->replaceScene(scene);
}

void GameFlow::onRunEvent(GameLayer& run, const RunEvent& event) {
    if (event.kind != RunEventKind::RunEnded) return;
    show(run.state.sceneType == kSceneTypeHelp ? Screen::Help : Screen::Game);
}
