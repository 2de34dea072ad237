// The small building blocks the run's overlays share: a scale that depends on the device class,
// bitmap-font labels placed in one call, a picture button in a menu of its own, the backdrop
// that dims the run, and the "%02dm%02ds" game-time text. Positions are in design points.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"    // tw::Vec2, tw::Color4B
#include "engine/ui/MenuItem.h"   // tw::MenuItem::Callback

namespace tw {
class Label;
class LayerColor;
class Menu;
class Node;
}  // namespace tw

namespace overlays {

constexpr const char* kChubbyFont = "fontChubby.fnt";
constexpr const char* kMarkerFont = "fontMarkerFelt.fnt";

/// 1.0 on an HD-class device, `normal` otherwise.
float hdScale(float normal);

/// A label in `font` added to `parent` at `at` with `anchor`, `scale` and drawing order `z`.
tw::Label* addLabel(tw::Node* parent, const std::string& text, tw::Vec2 at, tw::Vec2 anchor, float scale, int z,
                    const char* font = kChubbyFont);

/// A menu item showing the sprite frame `frame`, with `tag`; null when the frame is missing
/// (the sprite-frame cache logs it).
tw::MenuItemSprite* makeItem(const std::string& frame, int tag, tw::MenuItem::Callback onPress = nullptr);

/// A button from the sprite frame `frame` with `tag`, alone in a menu placed at `at` and added to
/// `parent` at drawing order `z`; `onPress` gets the item. Returns the menu (null only when the
/// frame is missing, which the sprite-frame cache logs).
tw::Menu* addButton(tw::Node* parent, const std::string& frame, int tag, tw::Vec2 at, int z,
                    tw::MenuItem::Callback onPress);

/// A colour layer covering the window, added to `parent` at drawing order `z`.
tw::LayerColor* addBackdrop(tw::Node* parent, tw::Color4B color, int z);

/// "01m05s": minutes and seconds, both two digits at least.
std::string gameTimeText(int minutes, int seconds);

/// The click every overlay button plays first.
void playClick();

}  // namespace overlays
