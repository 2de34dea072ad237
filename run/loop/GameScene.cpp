// GameScene: loads the cave sheets and the fonts of a run and holds its GameLayer.
#include "run/loop/GameScene.h"

#include "engine/render/BitmapFont.h"  // tw::BitmapFont::getOrLoad
#include "profile/Utility.h"      // Utility::isIPad, Utility::addSpriteSheet
#include "run/loop/GameLayer.h"        // GameLayer

namespace {
GameScene::Attachment& attachment() {
    // Created on first use, so setAttachment works however early in start-up it is called.
    static GameScene::Attachment attach;
    return attach;
}
}  // namespace

GameScene* GameScene::create(SceneType type) { return tw::createAndInit<GameScene>(type); }

void GameScene::setAttachment(Attachment attach) { attachment() = std::move(attach); }

bool GameScene::init(SceneType type) {
    if (!tw::Scene::init()) return false;
    sceneType = type;
    setSceneName(type == kSceneTypeHelp ? "help" : "game");
    return true;
}

void GameScene::onEnter() {
    tw::Scene::onEnter();
    // The tablet art is split over four sheets, while other devices use a single one.
    if (Utility::isIPad()) {
        Utility::addSpriteSheet("parallax_bg_grassDown");
        Utility::addSpriteSheet("parallax_bg_grassUp");
        Utility::addSpriteSheet("parallax_bg_withoutGrassDown");
        Utility::addSpriteSheet("parallax_bg_withoutGrassUp");
    } else {
        Utility::addSpriteSheet("parallax_bg");
    }
    // Sheets and fonts are loaded before the layer is created, so its sprites and labels can find
    // them.
    tw::BitmapFont::getOrLoad("fontChubby.fnt");
    tw::BitmapFont::getOrLoad("fontMarkerFelt.fnt");

    gameLayer = GameLayer::create(sceneType);
    // Without a layer the scene stays empty and the attachment is not called, so it can rely on a
    // valid layer.
    if (!gameLayer) return;
    addChild(gameLayer, 0);
    if (attachment()) attachment()(*this, *gameLayer);
}

void GameScene::onExit() {
    removeAllChildren(true);
    // The pointer does not own the layer, so it is cleared once the children are gone.
    gameLayer = nullptr;
    tw::Scene::onExit();
}
