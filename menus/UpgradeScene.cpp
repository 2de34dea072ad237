// UpgradeScene: background and shop layer.
#include "menus/UpgradeScene.h"

#include "engine/core/Director.h"  // tw::Director::getWinSize
#include "engine/render/Sprite.h"  // tw::Sprite
#include "menus/UpgradeLayer.h"

UpgradeScene* UpgradeScene::create(ObjectiveStatus page, std::optional<tw::Vec2> listOffset) {
    return tw::createAndInit<UpgradeScene>(page, listOffset);
}

// Fails only when the base scene or the shop layer cannot be built.
bool UpgradeScene::init(ObjectiveStatus page, std::optional<tw::Vec2> listOffset) {
    if (!Scene::init()) return false;
    setSceneName("upgrade");
    const tw::Size window = tw::Director::getInstance()->getWinSize();
    // A missing background is tolerated; the shop then opens without it.
    if (tw::Sprite* background = tw::Sprite::create("bg.png")) {
        background->setPosition(tw::Vec2(0.5f * window.width, 0.5f * window.height));
        addChild(background, 0);
    }
    // Done before the layer is created, so the layer's title and list only ever get one of the two
    // shop pages from here.
    if (page != kObjectiveStatusExtras) page = kObjectiveStatusPowerUps;
    UpgradeLayer* layer = UpgradeLayer::create(page, listOffset);
    if (!layer) return false;
    layer->open(this, 1);
    return true;
}
