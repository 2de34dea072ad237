// ObjectiveScene: background and objectives layer.
#include "menus/ObjectiveScene.h"

#include "engine/core/Director.h"  // tw::Director::getWinSize
#include "engine/render/Sprite.h"  // tw::Sprite
#include "menus/ObjectiveLayer.h"

// Creates the scene in two steps, background first and the objectives layer above it, and gives up
// when the layer cannot be built.
ObjectiveScene* ObjectiveScene::create() { return tw::createAndInit<ObjectiveScene>(); }

bool ObjectiveScene::init() {
    if (!Scene::init()) return false;
    setSceneName("objectives");
    const tw::Size window = tw::Director::getInstance()->getWinSize();
    // A missing background picture is tolerated: the layer still opens, just with nothing behind
    // it.
    if (tw::Sprite* background = tw::Sprite::create("bg.png")) {
        background->setPosition(tw::Vec2(0.5f * window.width, 0.5f * window.height));
        addChild(background, 0);
    }
    ObjectiveLayer* layer = ObjectiveLayer::create();
    if (!layer) return false;
    layer->open(this, 1);
    return true;
}
