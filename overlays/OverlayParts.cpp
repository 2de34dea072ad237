// Shared building blocks of the run's overlays.
#include "overlays/OverlayParts.h"

#include <cstdio>  // std::snprintf

#include "engine/core/Director.h"    // tw::Director::getWinSize
#include "engine/render/Label.h"     // tw::Label
#include "engine/render/LayerColor.h"  // tw::LayerColor
#include "engine/render/Sprite.h"    // tw::Sprite
#include "engine/ui/Menu.h"          // tw::Menu
#include "profile/Utility.h"         // Utility::isIPad, Utility::playSound

namespace overlays {

// Small factories with which the overlays build labels, picture buttons and backdrops, so that one
// call creates a node, places it and attaches it to its parent. The add functions return the new
// node, which the caller may go on adjusting while the parent holds it. A button goes through
// makeItem first and then gets a menu of its own. No state is kept here; the device class is asked
// anew on each scale request.
float hdScale(float normal) { return Utility::isIPad() ? 1.0f : normal; }

tw::Label* addLabel(tw::Node* parent, const std::string& text, tw::Vec2 at, tw::Vec2 anchor, float scale, int z,
                    const char* font) {
    tw::Label* label = tw::Label::createWithBMFont(font, text);
    label->setPosition(at);
    label->setAnchorPoint(anchor);
    label->setScale(scale);
    parent->addChild(label, z);
    return label;
}

tw::MenuItemSprite* makeItem(const std::string& frame, int tag, tw::MenuItem::Callback onPress) {
    tw::Sprite* normal = tw::Sprite::createWithSpriteFrameName(frame);
    // A missing frame ends here with null, before any item exists, and addButton passes that null
    // on without touching the parent.
    if (!normal) return nullptr;
    tw::MenuItemSprite* item = tw::MenuItemSprite::create(normal, nullptr, std::move(onPress));
    item->setTag(tag);
    return item;
}

tw::Menu* addButton(tw::Node* parent, const std::string& frame, int tag, tw::Vec2 at, int z,
                    tw::MenuItem::Callback onPress) {
    tw::MenuItemSprite* item = makeItem(frame, tag, std::move(onPress));
    if (!item) return nullptr;
    tw::Menu* menu = tw::Menu::create({item});
    // The item keeps its place inside the menu and the menu is moved instead, so `at` is where the
    // button appears in the parent.
    menu->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}

tw::LayerColor* addBackdrop(tw::Node* parent, tw::Color4B color, int z) {
    tw::LayerColor* backdrop = tw::LayerColor::create(color);
    parent->addChild(backdrop, z);
    return backdrop;
}

std::string gameTimeText(int minutes, int seconds) {
    char text[32];
    // The widths are minimums: 5 and 7 give "05m07s", while 125 minutes stay whole as "125m07s".
    // Seconds are not carried into minutes, so callers pass them already split.
    std::snprintf(text, sizeof text, "%02dm%02ds", minutes, seconds);
    return text;
}

void playClick() { Utility::playSound("buttonClick.mp3"); }

}  // namespace overlays
