// GameScene: loads the cave sheets and the fonts of a run and holds its GameLayer.
#include "run/GameScene.h"

#include "engine/render/BitmapFont.h"  // tw::BitmapFont::getOrLoad
#include "profile/Utility.h"      // Utility::isIPad, Utility::addSpriteSheet
#include "run/GameLayer.h"        // GameLayer
#include "run/RunTrace.h"         // run::traceRequested, run::writeTraceLine

GameScene* GameScene::create(SceneType type) { return tw::createAndInit<GameScene>(type); }

bool GameScene::init(SceneType type) {
    if (!tw::Scene::init()) return false;
    sceneType = type;
    return true;
}

void GameScene::onEnter() {
    tw::Scene::onEnter();
    if (Utility::isIPad()) {
        Utility::addSpriteSheet("parallax_bg_grassDown");
        Utility::addSpriteSheet("parallax_bg_grassUp");
        Utility::addSpriteSheet("parallax_bg_withoutGrassDown");
        Utility::addSpriteSheet("parallax_bg_withoutGrassUp");
    } else {
        Utility::addSpriteSheet("parallax_bg");
    }
    tw::BitmapFont::getOrLoad("fontChubby.fnt");
    tw::BitmapFont::getOrLoad("fontMarkerFelt.fnt");

    gameLayer = GameLayer::create(sceneType);
    if (gameLayer) addChild(gameLayer, 0);
    // Registered after the layer's call-backs, so each line shows the state after the frame;
    // the scene is never paused, so dying and waiting frames are traced too.
    if (run::traceRequested()) schedule([](float) { run::writeTraceLine(); }, "trace");
}

void GameScene::onExit() {
    // The scene's pointer does not own the layer, so it is cleared once the children are removed.
    removeAllChildren(true);
    gameLayer = nullptr;
    tw::Scene::onExit();
}
