// SettingsScene: background and layer.
#include "menus/SettingsScene.h"

#include "screens/ScreenKit.h"      // addBackground
#include "menus/SettingsLayer.h"  // SettingsLayer
#include "profile/Utility.h"      // Utility::addSpriteSheet

SettingsScene* SettingsScene::create() { return tw::createAndInit<SettingsScene>(); }

bool SettingsScene::init() {
    if (!tw::Scene::init()) return false;
    setSceneName("settings");
    // The buttons' sheet: loaded by the menu already, unless this screen is the first one.
    Utility::addSpriteSheet("buttonTexture");
    screens::addBackground(this, "bg.png");
    if (SettingsLayer* layer = SettingsLayer::create()) addChild(layer, 1);
    return true;
}
