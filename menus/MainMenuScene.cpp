// MainMenuScene: the menu visit's housekeeping, in order, then the layer.
#include "menus/MainMenuScene.h"

#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache::removeAllSpriteFrames
#include "engine/render/TextureCache.h"      // tw::TextureCache::removeAllTextures
#include "menus/MainMenuLayer.h"             // MainMenuLayer
#include "objectives/ObjectiveChain.h"       // objectives::offerFirstObjectives
#include "profile/Utility.h"                 // Utility

namespace {
const char* const kThemeMusic = "gameTheme.mp3";
}  // namespace

MainMenuScene* MainMenuScene::create(int pickedRow) {
    MainMenuScene* scene = tw::createAndInit<MainMenuScene>();
    if (scene) scene->pickedRowAtEntry_ = pickedRow;
    return scene;
}

int MainMenuScene::pickedRow() const { return layer_ ? layer_->pickedRow() : -1; }

bool MainMenuScene::init() {
    if (!tw::Scene::init()) return false;
    setSceneName("mainMenu");
    return true;
}

void MainMenuScene::loadSheetsAndRaiseUpgradeLevels() {
    for (const char* sheet : {"character", "bgTexture", "buttonTexture"}) Utility::addSpriteSheet(sheet);
    Utility::raiseUnsetUpgradeLevels();
}

void MainMenuScene::onEnter() {
    tw::Scene::onEnter();
    // What the last screen loaded is let go; the menu loads what it shows again.
    tw::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    tw::TextureCache::getInstance().removeAllTextures();
    Utility::setShouldPlayBackgroundMusic(true);
    Utility::playOrPauseMusic(kThemeMusic);
    // A fresh profile (or one just reset) is offered its first three objectives.
    objectives::offerFirstObjectives();
    loadSheetsAndRaiseUpgradeLevels();
    layer_ = MainMenuLayer::create();
    if (!layer_) return;
    addChild(layer_, 1);
    if (pickedRowAtEntry_ >= 0) layer_->showPickedRow(pickedRowAtEntry_);
}
