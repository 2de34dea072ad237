// ScoresScene: background and layer.
#include "menus/ScoresScene.h"

#include "screens/ScreenKit.h"       // addBackground
#include "menus/ScoresLayer.h"     // ScoresLayer
#include "profile/Utility.h"       // Utility::addSpriteSheet

ScoresScene* ScoresScene::create(bool statsPage) { return tw::createAndInit<ScoresScene>(statsPage); }

bool ScoresScene::init(bool statsPage) {
    if (!tw::Scene::init()) return false;
    setSceneName("scores");
    // The buttons' sheet: loaded by the menu already, unless this screen is the first one.
    Utility::addSpriteSheet("buttonTexture");
    screens::addBackground(this, "bg.png");
    if (ScoresLayer* layer = ScoresLayer::create(statsPage)) addChild(layer, 1);
    return true;
}
