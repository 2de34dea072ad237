// ScreenKit: the screens' building blocks, with stand-ins for missing pictures and fonts.
#include "screens/ScreenKit.h"

#include <cstdio>  // std::snprintf

#include "engine/core/Director.h"      // tw::Director::getWinSize
#include "engine/render/Label.h"       // tw::Label
#include "engine/render/LayerColor.h"  // tw::LayerColor
#include "engine/render/Sprite.h"      // tw::Sprite
#include "engine/ui/Menu.h"            // tw::Menu
#include "profile/Utility.h"           // Utility::isIPad, Utility::playSound

namespace screens {

float byClass(float hd, float normal) { return Utility::isIPad() ? hd : normal; }

tw::Sprite* frameSprite(const std::string& frameName) {
    // The cache logs an unknown name once; the screen goes on with an empty picture.
    if (tw::Sprite* sprite = tw::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return tw::Sprite::create();
}

tw::Sprite* imageSprite(const std::string& fileName) {
    if (tw::Sprite* sprite = tw::Sprite::create(fileName)) return sprite;
    return tw::Sprite::create();
}

tw::Sprite* addBackground(tw::Node* parent, const std::string& fileName) {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    tw::Sprite* background = imageSprite(fileName);
    if (background->getContentSize().width <= 0.f) background->setContentSize(win);
    background->setPosition(tw::Vec2(0.5f * win.width, 0.5f * win.height));
    parent->addChild(background, 0);
    return background;
}

tw::MenuItemSprite* frameButton(const std::string& frameName, int tag, tw::MenuItem::Callback callback) {
    tw::MenuItemSprite* item = nullptr;
    if (tw::Sprite* normal = tw::Sprite::createWithSpriteFrameName(frameName)) {
        tw::Sprite* pressed = tw::Sprite::createWithSpriteFrame(normal->getSpriteFrame());
        item = tw::MenuItemSprite::create(normal, pressed, std::move(callback));
    } else {
        // The cache has logged the unknown name; the button keeps its place and its purpose,
        // shown by name (at scale 1: the item takes the label's unscaled size).
        item = tw::MenuItemSprite::create(textLabel(kChubbyFont, frameName, 1.f), nullptr, std::move(callback));
    }
    item->setTag(tag);
    return item;
}

tw::Menu* menuAt(tw::MenuItem* item, tw::Vec2 position) {
    tw::Menu* menu = tw::Menu::create({item});
    menu->setPosition(position);
    return menu;
}

tw::Menu* addButton(tw::Node* parent, const std::string& frameName, int tag, tw::Vec2 at, int z,
                    tw::MenuItem::Callback onPress) {
    tw::Menu* menu = menuAt(frameButton(frameName, tag, std::move(onPress)), at);
    parent->addChild(menu, z);
    return menu;
}

tw::Label* textLabel(const std::string& fontFile, const std::string& text, float scale) {
    tw::Label* label = tw::Label::createWithBMFont(fontFile, text);
    label->setScale(scale);
    return label;
}

tw::Label* addLabel(tw::Node* parent, const std::string& text, tw::Vec2 at, tw::Vec2 anchor, float scale, int z,
                    const char* font) {
    tw::Label* label = textLabel(font, text, scale);
    label->setPosition(at);
    label->setAnchorPoint(anchor);
    parent->addChild(label, z);
    return label;
}

tw::LayerColor* addBackdrop(tw::Node* parent, tw::Color4B color, int z) {
    tw::LayerColor* backdrop = tw::LayerColor::create(color);
    parent->addChild(backdrop, z);
    return backdrop;
}

std::string gameTimeText(int minutes, int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02dm%02ds", minutes, seconds);
    return text;
}

void playClick() { Utility::playSound(kButtonClickSound); }

}  // namespace screens
