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

MainMenuScene* MainMenuScene::create() { return tw::createAndInit<MainMenuScene>(); }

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
    if (MainMenuLayer* layer = MainMenuLayer::create()) addChild(layer, 1);
}
