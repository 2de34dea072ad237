// MenuArt: the pictures, buttons and texts the menu screens are made of, built so that a missing
// picture or font never stops a screen: the caches log the missing name once and the screen gets
// an empty sprite (or an empty label) in its place.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"   // tw::Vec2
#include "engine/ui/MenuItem.h"  // tw::MenuItem::Callback

namespace tw {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace tw

namespace menus {

/// A sprite showing the sprite frame `frameName`; an empty sprite (size 0 x 0) when the frame
/// is unknown. Autoreleased, never null.
tw::Sprite* frameSprite(const std::string& frameName);
/// A sprite showing the image file `fileName` (found through the resource directories); an
/// empty sprite when the file is missing. Autoreleased, never null.
tw::Sprite* imageSprite(const std::string& fileName);

/// The image `fileName` centred on the window as a child of `parent` at drawing order 0 (a
/// screen's background). A missing image still spans the window, so that children placed on it
/// in window points stay in place. Never null.
tw::Sprite* addBackground(tw::Node* parent, const std::string& fileName);

/// A button whose normal and pressed pictures are the frame `frameName`, tagged `tag`, calling
/// `callback` with itself as sender. A missing frame gives a button of size 0 that no touch
/// reaches. Autoreleased, never null.
tw::MenuItemSprite* frameButton(const std::string& frameName, int tag, tw::MenuItem::Callback callback);

/// A menu holding only `item`, placed so that the item's centre is at `position` of the
/// menu's parent. Autoreleased.
tw::Menu* menuAt(tw::MenuItem* item, tw::Vec2 position);

/// A bitmap-font label of `text` at `scale` (an empty label when the font is missing).
tw::Label* textLabel(const std::string& fontFile, const std::string& text, float scale);

/// `hd` on the HD device class, `normal` otherwise (text scales and small constants).
float byClass(float hd, float normal);

/// The fonts of the menus.
constexpr const char* kChubbyFont = "fontChubby.fnt";
constexpr const char* kMarkerFont = "fontMarkerFelt.fnt";
/// The sound every menu button makes when pressed.
constexpr const char* kButtonClickSound = "buttonClick.mp3";

}  // namespace menus
