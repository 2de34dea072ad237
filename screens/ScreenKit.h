// ScreenKit: the pictures, buttons, labels and small texts every screen is made of, the menus
// and the run's overlays alike. Built so that a missing picture or font never stops a screen:
// the caches log the missing name once, and the screen gets a stand-in in its place (an empty
// sprite for a picture, an empty label for a font, a button labelled with the missing frame's
// name for a button, so that it can still be seen and pressed). Nothing here returns null.
// Positions and sizes are in design points.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"   // tw::Vec2, tw::Color4B
#include "engine/ui/MenuItem.h"  // tw::MenuItem::Callback

namespace tw {
class Label;
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace tw

namespace screens {

/// The fonts of the screens.
constexpr const char* kChubbyFont = "fontChubby.fnt";
constexpr const char* kMarkerFont = "fontMarkerFelt.fnt";
/// The sound every screen button makes when pressed.
constexpr const char* kButtonClickSound = "buttonClick.mp3";

/// `hd` on the HD device class (Utility::isIPad), `normal` otherwise (text scales and small
/// constants).
float byClass(float hd, float normal);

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
/// `callback` with itself as sender. When the frame is unknown the button shows `frameName` in
/// the chubby font instead, at the size of that text, so the screen stays usable (and the frame
/// trace names the button by that text). Autoreleased, never null.
tw::MenuItemSprite* frameButton(const std::string& frameName, int tag, tw::MenuItem::Callback callback);

/// A menu holding only `item`, placed so that the item's centre is at `position` of the
/// menu's parent. Autoreleased, never null.
tw::Menu* menuAt(tw::MenuItem* item, tw::Vec2 position);

/// frameButton(`frameName`, `tag`, `onPress`) alone in a menu (menuAt `at`) added to `parent`
/// at drawing order `z`. Returns the menu, owned by `parent`; never null.
tw::Menu* addButton(tw::Node* parent, const std::string& frameName, int tag, tw::Vec2 at, int z,
                    tw::MenuItem::Callback onPress);

/// A bitmap-font label of `text` at `scale` (an empty label when the font is missing).
/// Autoreleased, never null.
tw::Label* textLabel(const std::string& fontFile, const std::string& text, float scale);

/// textLabel(`font`, `text`, `scale`) added to `parent` at `at` with `anchor` and drawing order
/// `z`. Owned by `parent`; never null.
tw::Label* addLabel(tw::Node* parent, const std::string& text, tw::Vec2 at, tw::Vec2 anchor, float scale, int z,
                    const char* font = kChubbyFont);

/// A colour layer covering the window, added to `parent` at drawing order `z` (the backdrop
/// that dims what lies under an overlay). Owned by `parent`.
tw::LayerColor* addBackdrop(tw::Node* parent, tw::Color4B color, int z);

/// "01m05s": minutes and seconds, both two digits at least.
std::string gameTimeText(int minutes, int seconds);

/// Plays the click every screen button makes first (silent while "sounds" is off).
void playClick();

}  // namespace screens
