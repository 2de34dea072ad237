// GameFlow: scene building and what follows a run.
#include "shell/GameFlow.h"

#include "engine/core/Director.h"  // tw::Director::replaceScene
#include "engine/core/Log.h"       // tw::logLine
#include "engine/core/Scene.h"     // tw::Scene
#include "game/GameTypes.h"        // kSceneTypeNormal, kSceneTypeHelp
#include "menus/AboutScene.h"              // AboutScene
#include "menus/MainMenuScene.h"           // MainMenuScene
#include "menus/ObjectiveScene.h"          // ObjectiveScene
#include "menus/ScoresScene.h"             // ScoresScene
#include "menus/SettingsLayer.h"           // SettingsLayer::createOverlay
#include "menus/SettingsScene.h"           // SettingsScene
#include "menus/UpgradeScene.h"            // UpgradeScene
#include "objectives/ObjectiveChain.h"     // objectives::offerFirstObjectives
#include "objectives/ObjectiveTracker.h"   // ObjectiveTracker
#include "overlays/ContinueLayer.h"        // ContinueLayer
#include "overlays/GameOverLayer.h"        // GameOverLayer
#include "overlays/HUDLayer.h"             // HUDLayer
#include "run/autopilot/Autopilot.h"           // run::Autopilot::attach (the demo)
#include "run/loop/GameScene.h"                 // GameScene
#include "run/loop/RunControl.h"                // RunControl: events, state, the demo
#include "profile/ProfileStore.h"          // ProfileStore::beginScratch (the demo)
#include "run/daily/DailyCave.h"                 // run::DailyCave (the daily runs' seed)
#include "run/daily/DailyGhost.h"                // DailyGhost (a daily run's ghost)
#include "shell/DemoCover.h"               // DemoCover
#include "shell/ReplayCover.h"             // ReplayCover
#include "shell/ReplayWatch.h"             // ReplayWatch

namespace {

/// The continue offer on the HUD, above its elements; the game-over screen on the run's layer,
/// above the cave.
constexpr int kContinueZ = 3;
constexpr int kGameOverZ = 4;

/// The run's HUD (a sibling in the run's scene), or null.
HUDLayer* hudOf(RunControl run) {
    tw::Node* scene = run.layer().getParent();
    if (!scene) return nullptr;
    for (tw::Node* child : scene->getChildren())
        if (auto* hud = dynamic_cast<HUDLayer*>(child)) return hud;
    return nullptr;
}

void openContinueOffer(RunControl run) {
    ContinueLayer* offer = ContinueLayer::create(run);
    if (!offer) return;
    HUDLayer* hud = hudOf(run);
    offer->open(hud ? static_cast<tw::Node*>(hud) : run.layer().getParent(),
                hud ? kContinueZ : HUDLayer::kDrawOrder + 1);
    offer->runTimer();
}

/// The game-over screen replaces the HUD (and the offer it holds).
void openGameOver(RunControl run) {
    if (GameOverLayer* gameOver = GameOverLayer::create(run)) gameOver->open(&run.layer(), kGameOverZ);
    if (HUDLayer* hud = hudOf(run)) hud->removeFromParent(true);
}

}  // namespace

GameFlow& GameFlow::instance() {
    static GameFlow flow;
    return flow;
}

void GameFlow::install() {
    menuShown_ = false;
    SceneFlow::install(this);
    GameScene::setAttachment([this](GameScene& scene, GameLayer& layer) { attachToRun(scene, layer); });
}

void GameFlow::uninstall() {
    if (SceneFlow::isInstalled() && &SceneFlow::current() == this) SceneFlow::install(nullptr);
    GameScene::setAttachment(nullptr);
}

void GameFlow::attachToRun(GameScene& scene, GameLayer& layer) {
    const RunControl run(layer);
    // The HUD hears each event first, so a completion panel never waits on a stale label.
    if (HUDLayer* hud = HUDLayer::create(run)) scene.addChild(hud, HUDLayer::kDrawOrder);
    // A demo completes no objective: no panel over it, no achievement sent for it.
    if (!demoPending_) ObjectiveTracker::instance().attach(run);
    // The flow listens last: whatever else reacts to a run's end has done so when it moves on.
    run.events().add(this);
    if (pendingGhost_) {
        if (DailyGhost* ghost = DailyGhost::create(std::move(pendingGhost_), run.state(), run.winSize().width))
            run.layer().addChild(ghost, DailyGhost::kDrawOrder);
        pendingGhost_.reset();
    }
    if (watchPending_) {
        watchPending_ = false;
        if (ReplayCover* cover = ReplayCover::create()) scene.addChild(cover, ReplayCover::kDrawOrder);
    }
    if (demoPending_) {
        demoPending_ = false;
        run.playAsDemo();
        run::Autopilot::attach(&layer);  // its call-back after the run's own
        if (DemoCover* cover = DemoCover::create()) cover->open(&scene, DemoCover::kDrawOrder);
    }
}

void GameFlow::startDemo() {
    // The scratch starts before the run's layer is made: its set-up already counts a game.
    // The cover ends it when the demo's scene leaves the stage, after every write of the run.
    if (ProfileStore::inScratch()) return;  // a demo is already on its way
    // The menu the demo gives way to shows the character the player picked on this one.
    auto* menu = dynamic_cast<MainMenuScene*>(tw::Director::getInstance()->getRunningScene());
    menuRowAfterDemo_ = menu ? menu->pickedRow() : -1;
    ProfileStore::beginScratch();
    demoPending_ = true;
    tw::Scene* scene = createScene(Screen::Game);
    if (!scene) {
        demoPending_ = false;
        menuRowAfterDemo_ = -1;
        ProfileStore::endScratch();
        tw::logLine("FLOW: the demo's run could not be built; the menu stays");
        return;
    }
    tw::Director::getInstance()->replaceScene(scene);
}

void GameFlow::prepareForRuns() {
    // A run takes its pictures from the sheets the menu loads, plays no power-up below level 1
    // and has objectives to offer: a run started before any menu (--start game) does the
    // menu's part itself.
    if (menuShown_) return;
    MainMenuScene::loadSheetsAndRaiseUpgradeLevels();
    objectives::offerFirstObjectives();
}

bool GameFlow::canWatch(KeptRun which) { return ReplayWatch::instance().check(which); }

void GameFlow::watch(KeptRun which) {
    // Before the recorded start is put back, so that it is the recorded profile the run reads.
    prepareForRuns();
    // The run's layer is made, and attached, when its scene enters the stage.
    watchPending_ = true;
    ReplayWatch& replay = ReplayWatch::instance();
    // A run that raced a ghost shows the same ghost again.
    auto build = [this, &replay] {
        pendingGhost_ = replay.recording().ghost;
        return GameScene::create(kSceneTypeNormal);
    };
    const bool statsPage = which == KeptRun::DailyBest;  // where the daily best is shown
    auto back = [statsPage] {
        if (tw::Scene* scores = ScoresScene::create(statsPage)) tw::Director::getInstance()->replaceScene(scores);
    };
    if (!replay.start(which, build, back)) {
        watchPending_ = false;
        pendingGhost_.reset();
    }
}

tw::Scene* GameFlow::createRun(SceneType type) {
    prepareForRuns();
    const bool played = type == kSceneTypeNormal && !demoPending_;
    // Every daily attempt, a new game after a game over too, starts from the day's seed.
    if (played && run::DailyCave::active()) run::DailyCave::seedRun();
    if (played && runHooks_.starting) runHooks_.starting();
    pendingGhost_ = played && runHooks_.ghost ? runHooks_.ghost() : nullptr;
    tw::Scene* scene = GameScene::create(type);
    if (played && runHooks_.built) runHooks_.built(scene);
    return scene;
}

tw::Scene* GameFlow::createScene(Screen screen) {
    switch (screen) {
        case Screen::Game: return createRun(kSceneTypeNormal);
        case Screen::Help: return createRun(kSceneTypeHelp);
        case Screen::MainMenu: return createMainMenu();
        case Screen::Upgrade: return UpgradeScene::create(kObjectiveStatusPowerUps);
        case Screen::Objectives: return ObjectiveScene::create();
        case Screen::Scores: return ScoresScene::create();
        case Screen::About: return AboutScene::create();
        case Screen::Settings: return SettingsScene::create();
    }
    tw::logLine("FLOW: unknown screen %d; showing the main menu instead", static_cast<int>(screen));
    return createMainMenu();
}

tw::Scene* GameFlow::createMainMenu() {
    // During a demo the only way on is back to the menu it came from (its cover takes all input).
    const int pickedRow = menuRowAfterDemo_;
    menuRowAfterDemo_ = -1;
    menuShown_ = true;
    run::DailyCave::end();
    return MainMenuScene::create(pickedRow);
}

void GameFlow::openSettingsOver(tw::Node* screen, int z) {
    if (SettingsLayer* settings = SettingsLayer::createOverlay()) settings->open(screen, z);
}

void GameFlow::show(Screen screen) {
    if (tw::Scene* scene = createScene(screen)) tw::Director::getInstance()->replaceScene(scene);
}

void GameFlow::onRunEvent(RunSource& source, const RunEvent& event) {
    const RunControl run(source);
    switch (event.kind) {
        case RunEventKind::RunEnded:
            if (run.state().demo) show(Screen::MainMenu);
            else if (run.state().sceneType == kSceneTypeHelp) show(Screen::Help);
            else openContinueOffer(run);
            break;
        case RunEventKind::ContinueDeclined: openGameOver(run); break;
        default: break;
    }
}
