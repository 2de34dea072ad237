// AboutScene: background and layer.
#include "menus/AboutScene.h"

#include "menus/AboutLayer.h"      // AboutLayer
#include "screens/ScreenKit.h"       // addBackground
#include "profile/Utility.h"       // Utility::addSpriteSheet

AboutScene* AboutScene::create() { return tw::createAndInit<AboutScene>(); }

bool AboutScene::init() {
    if (!tw::Scene::init()) return false;
    setSceneName("about");
    // The buttons' sheet: loaded by the menu already, unless this screen is the first one.
    Utility::addSpriteSheet("buttonTexture");
    screens::addBackground(this, "bg.png");
    if (AboutLayer* layer = AboutLayer::create()) addChild(layer, 1);
    return true;
}
