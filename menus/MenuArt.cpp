// MenuArt: pictures, buttons and labels of the menu screens with safe fallbacks.
#include "menus/MenuArt.h"

#include "engine/core/Director.h"            // tw::Director::getWinSize
#include "engine/render/Label.h"             // tw::Label
#include "engine/render/Sprite.h"            // tw::Sprite
#include "engine/ui/Menu.h"                  // tw::Menu
#include "profile/Utility.h"                 // Utility::isIPad

namespace menus {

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
    tw::Sprite* normal = frameSprite(frameName);
    // The pressed picture is the same frame; a missing one is reported once, for the normal.
    tw::SpriteFrame* frame = normal->getSpriteFrame();
    tw::Sprite* pressed = frame ? tw::Sprite::createWithSpriteFrame(frame) : tw::Sprite::create();
    tw::MenuItemSprite* item = tw::MenuItemSprite::create(normal, pressed, std::move(callback));
    item->setTag(tag);
    return item;
}

tw::Menu* menuAt(tw::MenuItem* item, tw::Vec2 position) {
    tw::Menu* menu = tw::Menu::create({item});
    menu->setPosition(position);
    return menu;
}

tw::Label* textLabel(const std::string& fontFile, const std::string& text, float scale) {
    tw::Label* label = tw::Label::createWithBMFont(fontFile, text);
    label->setScale(scale);
    return label;
}

float byClass(float hd, float normal) { return Utility::isIPad() ? hd : normal; }

}  // namespace menus
