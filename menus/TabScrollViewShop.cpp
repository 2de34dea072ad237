// TabScrollView's shop pages: the power-up upgrades (five rows, a bar per level, the price and
// the upgrade button below the top level) and the extras (five packs with their buy buttons and
// selection toggles, then the four characters, owned), the purchase handler and the toggles.
#include <algorithm>  // std::min
#include <initializer_list>  // std::min of three
#include <cstdio>     // std::snprintf
#include <string>     // std::string

#include "engine/actions/CompositeActions.h"  // tw::Sequence
#include "engine/actions/IntervalActions.h"   // tw::MoveBy
#include "engine/core/Director.h"             // tw::Director
#include "engine/core/Log.h"                  // tw::logLine
#include "engine/io/Value.h"                  // tw::valueForKey, stringForKey
#include "engine/render/Label.h"              // tw::Label
#include "engine/render/Sprite.h"             // tw::Sprite
#include "engine/render/SpriteFrame.h"        // tw::SpriteFrame::getOriginalSize
#include "engine/render/SpriteFrameCache.h"   // tw::SpriteFrameCache: the toggle's size
#include "engine/ui/Menu.h"                   // tw::Menu
#include "engine/ui/MenuItem.h"               // tw::MenuItemImage, MenuItemToggle
#include "engine/ui/ScrollView.h"             // tw::ScrollView
#include "game/GameBridge.h"                  // GameBridge::sendFlurryReport
#include "menus/ShopPurchase.h"
#include "menus/TabScrollView.h"
#include "profile/Utility.h"                  // Utility

namespace {

constexpr int kExtrasRows = 9;      ///< extras 0-4, then the characters 5-8
constexpr int kLastExtra = 4;       ///< rows 0-4 of "extras.plist" are extras
constexpr float kSlotSpacing = 0.0735f;  ///< of W, between the level slots
constexpr const char* kFont = "fontChubby.fnt";

/// Vertical step between description lines, of H.
float lineStep() { return Utility::isIPad() ? 0.0265f : 0.0335f; }

/// The strings "string_1" .. "string_N" of the entry `key` (N = its number of keys), in order;
/// empty when the entry is missing (one log line).
std::vector<std::string> rowStrings(const tw::ValueMap& dict, const std::string& key) {
    // The keys are counted, not listed: an entry with 4 keys is read as "string_1" to "string_4".
    // The numbering therefore has to start at 1 without gaps, and a key of another name in the
    // entry would make the loop ask for one string too many.
    std::vector<std::string> strings;
    const tw::Value& entry = tw::valueForKey(dict, key);
    if (entry.isNull()) {
        tw::logLine("SHOP: no entry %s in the shop texts; its row stays empty", key.c_str());
        return strings;
    }
    const tw::ValueMap& map = entry.asValueMap();
    for (size_t j = 1; j <= map.size(); ++j)
        strings.push_back(tw::stringForKey(map, "string_" + std::to_string(j)));
    return strings;
}

// "pow_" and 2 give "pow_2". The number is the power's or extra's own, not the row's index k,
// which runs the other way.
std::string entryKey(const char* prefix, int index) { return prefix + std::to_string(index); }

// Indexed by PowerType, so the order must follow that enum. menuCallBack checks the index against
// kPowerTypeCount before it reads here.
const char* const kPowerEvents[kPowerTypeCount] = {"PowerUp Jet Pack", "PowerUp Jet Pack", "PowerUp Shield",
                                                   "PowerUp ShrinkMode", "PowerUp Coins"};
// Indexed by the extra's number, in the order of "extras_0" to "extras_4". Characters have no
// entry; menuCallBack returns before it would look one up.
const char* const kExtraEvents[kExtrasTypeCount] = {"Extra MysteryBox", "Extra RovArovSpecial", "Extra Invincible",
                                                    "Extra BrokenWallSpecial", "Extra WideCaveSpecial"};

/// The third line of an upgrade row: the level before the text for speed burst and tiny mode,
/// a text by level for the coin-value row.
std::string upgradeLine(PowerType power, int level, const std::string& text) {
    // At level 2 a text "speed" becomes "2x speed".
    if (power == kPowerTypeSpeedBurst || power == kPowerTypeTinyMode) return std::to_string(level) + "x " + text;
    // Levels 2 to 4 replace the row's own text. Below level 2 the code falls through to the text
    // from the dictionary.
    if (power == kPowerTypeCoins) {
        if (level == 2) return "Enable the red coins (worth 3x)";
        if (level == 3) return "Enable the blue coins (worth 4x)";
        if (level == 4) return "Fully upgraded (worth 4x)";
    }
    return text;
}

/// Scales a row's icon down, when it is larger, to at most `maxWidth` x `maxHeight` so it keeps
/// clear of the texts beside it (the characters' pictures are wider than the extras' icons) and
/// of the selection toggle below it.
void fitIcon(tw::Sprite* icon, float maxWidth, float maxHeight = 1e9f) {
    if (!icon) return;
    const tw::Size size = icon->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    const float scale = std::min({1.f, maxWidth / size.width, maxHeight / size.height});
    if (scale < 1.f) icon->setScale(scale);
}

// An extras row's left column, of the row's width: the icon above the selection toggle; the
// texts start at 0.2 of the width, so the column ends a gap before them.
constexpr float kColumnLeft = 0.02f;
constexpr float kColumnRight = 0.19f;
constexpr float kIconTop = 0.85f;      ///< of the row's height
constexpr float kToggleY = 0.19f;      ///< the toggle's centre, of the row's height
constexpr float kColumnGap = 0.02f;    ///< of the row's height, between the icon and the toggle
constexpr float kCoinsGap = 0.01f;     ///< of the row's width, between the coins and the button

/// The toggle's scale in an extras row of width `rowWidth`: it fills the left column's width
/// at most, so its "+" stays clear of the icon and its right end of the description.
float toggleScale(float rowWidth) {
    const tw::SpriteFrame* frame = tw::SpriteFrameCache::getInstance().getSpriteFrameByName("btnExtrasPlus.png");
    const float width = frame ? frame->getOriginalSize().width : 0.f;
    const float column = (kColumnRight - kColumnLeft) * rowWidth;
    return width > column ? column / width : 1.f;
}

/// The toggle's top edge in an extras row (0 when its picture is missing).
float toggleTop(tw::Size row) {
    const tw::SpriteFrame* frame = tw::SpriteFrameCache::getInstance().getSpriteFrameByName("btnExtrasPlus.png");
    if (!frame) return 0.f;
    return kToggleY * row.height + 0.5f * frame->getOriginalSize().height * toggleScale(row.width);
}

/// The row's coin pile: at `y`, ending a gap before `button`'s left edge, so the coins sit
/// beside the purchase button and never over it (their size is set for the whole page).
void placeCoinsBeside(tw::Sprite* coin, const tw::MenuItem* button, float y, const tw::Node* row) {
    if (!coin || !button || !button->getParent()) return;
    const float buttonLeft = button->getParent()->getPositionX() - 0.5f * button->getContentSize().width;
    coin->setAnchorPoint(tw::Vec2(1, 0));
    coin->setPosition(tw::Vec2(buttonLeft - kCoinsGap * row->getContentSize().width, y));
}

/// How wide `coin` (placed by placeCoinsBeside) may be: from a gap after the end of the row's
/// texts at its height and left of it (a long description line on the small class; not the
/// price above the button) to its right edge.
float roomForCoins(const tw::Sprite* coin) {
    const tw::Node* row = coin->getParent();
    const tw::Size size = coin->getContentSize();
    const float right = coin->getPositionX(), y = coin->getPositionY();
    float textEnd = 0.f;
    for (tw::Node* child : row->getChildren()) {
        auto* label = dynamic_cast<tw::Label*>(child);
        if (!label || label->getString().empty()) continue;
        label->syncWithScale();
        const tw::Rect box = label->getBoundingBox();
        if (box.minX() < right - size.width && box.minY() < y + size.height && y < box.maxY())
            textEnd = std::max(textEnd, box.maxX());
    }
    return right - (textEnd + kCoinsGap * row->getContentSize().width);
}

tw::Label* createPriceLabel(int price, tw::Vec2 lowerLeft, tw::Node* row) {
    tw::Label* label = tw::Label::createWithBMFont(kFont, std::to_string(price));
    label->setScale(Utility::isIPad() ? 1.0f : 0.6f);
    label->setAnchorPoint(tw::Vec2(0, 0));
    label->setPosition(lowerLeft);
    row->addChild(label, 10);
    return label;
}

}  // namespace

// ---- Power-up page --------------------------------------------------------------------------

void TabScrollView::loadObjectivesForPowerups() {
    for (int k = 0; k < rowCount(); ++k) addPowerUpRow(k);
    fitCoinPiles();
}

void TabScrollView::fitCoinPiles() {
    float scale = 1.f;
    for (const tw::Sprite* coin : coinPiles_) {
        const float width = coin->getContentSize().width, room = roomForCoins(coin);
        if (width > room && room > 0.f) scale = std::min(scale, room / width);
    }
    for (tw::Sprite* coin : coinPiles_) coin->setScale(scale);
}

void TabScrollView::addPowerUpRow(int k) {
    const auto power = static_cast<PowerType>(rowCount() - 1 - k);  // speed burst at the top
    tw::Sprite* row = createRow(k, 24);
    if (!row) return;
    const tw::Size r = row->getContentSize();
    const float H = window_.height;
    const int level = Utility::getBarsInUpgrades(power);
    const std::vector<std::string> strings = rowStrings(Utility::powerupDict(), entryKey("pow_", power));
    for (size_t i = 0; i < strings.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        if (j == 1) fitIcon(createSprite(strings[i], tw::Vec2(0.01f * r.width, 0.85f * r.height), row), 0.14f * r.width);
        else if (j == 2) createLabel(strings[i], "", tw::Vec2(0.16f * r.width, 0.95f * r.height), row);
        else
            createLabel("", j == 3 ? upgradeLine(power, level, strings[i]) : strings[i],
                        tw::Vec2(0.16f * r.width, 1.5f * r.height - j * lineStep() * H), row);
    }
    const int slots = ShopPurchase::topLevel(power);
    for (int i = 0; i < slots; ++i) {
        tw::Sprite* slot = tw::Sprite::createWithSpriteFrameName("iconBarBlank.png");
        if (!slot) break;
        slot->setAnchorPoint(tw::Vec2(0, 1));
        slot->setPosition(tw::Vec2(0.15f * r.width + i * kSlotSpacing * window_.width, 0.24f * r.height));
        row->addChild(slot, 2);
    }
    addFilledBars(row, 0, level);
    if (level < slots) {
        tw::Sprite* coin = createSprite("coins_0.png", tw::Vec2(), row);
        priceLabels_[k] = createPriceLabel(ShopPurchase::upgradePrice(power, level),
                                           tw::Vec2(0.83f * r.width, 0.66f * r.height), row);
        const tw::MenuItem* button = createButton("btnUpgrade.png", k, tw::Vec2(0.855f * r.width, 0.3f * r.height), row);
        placeCoinsBeside(coin, button, 0.3f * r.height, row);
        if (coin) coinPiles_.push_back(coin);
    }
}

// Draws bars for the levels from + 1 to `to`, as slot i stands for level i + 1. Both ends are
// clamped, so a level beyond the top draws no bar outside the slots and a negative `from` starts
// at slot 0. The power comes from the row's tag, which must therefore be its index k.
void TabScrollView::addFilledBars(tw::Node* row, int from, int to) {
    const tw::Size r = row->getContentSize();
    const int slots = ShopPurchase::topLevel(static_cast<PowerType>(rowCount() - 1 - row->getTag()));
    for (int i = std::max(0, from); i < std::min(to, slots); ++i) {
        tw::Sprite* bar = tw::Sprite::createWithSpriteFrameName("iconBarFilled.png");
        if (!bar) return;
        bar->setAnchorPoint(tw::Vec2(0, 1));
        // The same formula as for the blank slots in addPowerUpRow; change both together or the
        // bars miss their slots.
        bar->setPosition(tw::Vec2(0.15f * r.width + i * kSlotSpacing * window_.width, 0.24f * r.height));
        row->addChild(bar, 2);
    }
}

// Reads the level anew, so it has to run after the purchase to show the price of the next step. A
// row without a price label is skipped.
void TabScrollView::resetUpgradeLabel(int row, int power) {
    const auto type = static_cast<PowerType>(power);
    if (tw::Label* price = priceLabel(row))
        price->setString(std::to_string(ShopPurchase::upgradePrice(type, Utility::getBarsInUpgrades(type))));
}

void TabScrollView::resetUpgradeBars(tw::Node* rowPicture, int power) {
    if (!rowPicture) return;
    const int level = Utility::getBarsInUpgrades(static_cast<PowerType>(power));
    // Adds just the newest bar, as the earlier ones are already there: at level 3 this fills slot
    // 2 alone. It relies on a purchase raising the level by one. At level 0 the range is empty.
    addFilledBars(rowPicture, level - 1, level);
}

// ---- Extras page ----------------------------------------------------------------------------

void TabScrollView::loadObjectivesForExtras() {
    toggles_.assign(kLastExtra + 1, nullptr);
    ownedLabels_.assign(kLastExtra + 1, nullptr);
    for (int k = 0; k < std::min(rowCount(), kExtrasRows); ++k) addExtrasRow(k);
    fitCoinPiles();
}

void TabScrollView::addExtrasRow(int k) {
    const int extra = kExtrasRows - 1 - k;  // mystery box at the top, the characters below
    tw::Sprite* row = createRow(k, 24);
    if (!row) return;
    const tw::Size r = row->getContentSize();
    const float H = window_.height;
    const std::vector<std::string> strings = rowStrings(Utility::extrasDict(), entryKey("extras_", extra));
    // An extra's icon ends a gap above its toggle; a character's picture has the column's height.
    const float iconBottom = extra <= kLastExtra ? toggleTop(r) + kColumnGap * r.height : 0.f;
    for (size_t i = 0; i < strings.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        if (j == 1) {
            tw::Sprite* picture = createSprite(strings[i], tw::Vec2(0.03f * r.width, kIconTop * r.height), row);
            fitIcon(picture, 0.16f * r.width, kIconTop * r.height - iconBottom);
            if (extra <= kLastExtra) addOwnedBadge(picture, extra);
        }
        else if (j == 2) createLabel(strings[i], "", tw::Vec2(0.2f * r.width, 0.95f * r.height), row);
        else createLabel("", strings[i], tw::Vec2(0.2f * r.width, 1.5f * r.height - j * lineStep() * H), row);
    }
    const int price = ShopPurchase::extrasPackPrice(extra);
    if (price == 0) {
        // A character: owned, shown with a tick instead of a price.
        tw::Sprite* tick = createSprite("iconTick.png", tw::Vec2(), row);
        if (tick) {
            tick->setAnchorPoint(tw::Vec2(0, 0));
            tick->setPosition(tw::Vec2(0.85f * r.width, 0.3f * r.height));
        }
        return;
    }
    tw::Sprite* coin = createSprite("coins_0.png", tw::Vec2(), row);
    priceLabels_[k] = createPriceLabel(price, tw::Vec2(0.83f * r.width, 0.68f * r.height), row);
    const tw::MenuItem* buy = createButton("btnBuy3.png", k, tw::Vec2(0.85f * r.width, 0.3f * r.height), row);
    placeCoinsBeside(coin, buy, 0.3f * r.height, row);
    if (coin) coinPiles_.push_back(coin);

    const int tag = k - kLastExtra;
    tw::MenuItemImage* off = tw::MenuItemImage::create("#btnExtrasPlus.png", "#btnExtrasPlus.png");
    tw::MenuItemImage* on = tw::MenuItemImage::create("#btnExtrasMinus.png", "#btnExtrasMinus.png");
    if (!off || !on) return;
    tw::MenuItemToggle* toggle =
        tw::MenuItemToggle::create([this](tw::Node* sender) { extrasToggleButtonTapped(sender); }, {off, on});
    toggle->setTag(tag);
    toggle->setSelectedIndex(0);  // every toggle starts unselected, whatever is selected now
    toggle->setScale(toggleScale(r.width));
    tw::Menu* menu = tw::Menu::create({toggle});
    menu->setPosition(tw::Vec2(0.5f * (kColumnLeft + kColumnRight) * r.width, kToggleY * r.height));
    row->addChild(menu, 2);
    toggles_[tag] = toggle;
    setToggleVisible(tag, ShopPurchase::ownedExtras(extra) > 0);
}

// Null for a tag out of range as well as for an empty slot, so callers need one check.
tw::MenuItemToggle* TabScrollView::toggle(int tag) const {
    return tag >= 0 && tag < static_cast<int>(toggles_.size()) ? toggles_[tag] : nullptr;
}

void TabScrollView::setToggleVisible(int tag, bool visible) {
    if (tw::MenuItemToggle* item = toggle(tag)) item->setVisible(visible);
}

void TabScrollView::extrasToggleButtonTapped(tw::Node* sender) {
    const int tag = sender->getTag();
    // The reverse of the tag given in addExtrasRow: tag 3 is extra 1.
    const int extra = kLastExtra - tag;
    ShopPurchase::selectExtra(extra);
    showSelectedExtraIcon(extra);
    // A tap always selects: every toggle off, then the tapped one on.
    for (tw::MenuItemToggle* item : toggles_)
        if (item) item->setSelectedIndex(0);
    // Has to follow the loop, which also switches the tapped toggle off.
    if (tw::MenuItemToggle* item = toggle(tag)) item->setSelectedIndex(1);
}

// Shows the picture of the chosen extra near the top of the view. The old icon goes first, so at
// most one carries the tag; if the entry or its frame is missing, none is left.
void TabScrollView::showSelectedExtraIcon(int extra) {
    removeChildByTag(kSelectedExtraIconTag);
    const std::vector<std::string> strings = rowStrings(Utility::extrasDict(), entryKey("extras_", extra));
    if (strings.empty()) return;
    tw::Sprite* icon = tw::Sprite::createWithSpriteFrameName(strings[0]);
    if (!icon) return;
    const float W = window_.width, H = window_.height;
    icon->setPosition(tw::Vec2(0.75f * W, 0.93f * H));
    addChild(icon, 2, kSelectedExtraIconTag);
    // A short hop: down by 1% of the window height and back up, 0.2 seconds in all, ending where
    // it began.
    icon->runAction(tw::Sequence::create({tw::MoveBy::create(0.1f, tw::Vec2(0, -0.01f * H)),
                                          tw::MoveBy::create(0.1f, tw::Vec2(0, 0.01f * H))}));
}

/// How many of the extra are owned: a number badge on the icon's upper right corner.
void TabScrollView::addOwnedBadge(tw::Sprite* icon, int extra) {
    tw::Sprite* badge = icon ? tw::Sprite::createWithSpriteFrameName("iconNumber.png") : nullptr;
    if (!badge) return;
    const tw::Size size = icon->getContentSize();
    badge->setPosition(tw::Vec2(0.9f * size.width, 0.85f * size.height));
    icon->addChild(badge, 3);
    tw::Label* count = tw::Label::createWithBMFont(kFont, "");
    count->setScale(Utility::isIPad() ? 0.9f : 0.45f);
    const tw::Size b = badge->getContentSize();
    count->setPosition(tw::Vec2(0.54f * b.width, 0.55f * b.height));
    badge->addChild(count);
    ownedLabels_[static_cast<size_t>(extra)] = count;
    showOwned(extra);
}

void TabScrollView::showOwned(int extra) {
    if (extra < 0 || extra >= static_cast<int>(ownedLabels_.size()) || !ownedLabels_[static_cast<size_t>(extra)]) return;
    ownedLabels_[static_cast<size_t>(extra)]->setString(std::to_string(ShopPurchase::ownedExtras(extra)));
}

// ---- Purchases ------------------------------------------------------------------------------

void TabScrollView::menuCallBack(tw::Node* sender) {
    Utility::playSound("buttonClick.mp3");
    const int k = sender->getTag();
    const int i = rowCount() - 1 - k;  // the power or the extra of that row
    if (page_ == kObjectiveStatusExtras) {
        if (i > kLastExtra) return;
        if (ShopPurchase::buyExtrasPack(i) != ShopPurchase::Outcome::Bought) {
            setToggleVisible(kLastExtra - i, ShopPurchase::ownedExtras(i) > 0);
            return;
        }
        setToggleVisible(kLastExtra - i, true);
        showOwned(i);
        GameBridge::sendFlurryReport(kExtraEvents[i]);
    } else if (page_ == kObjectiveStatusPowerUps) {
        if (i < 0 || i >= kPowerTypeCount) return;
        if (ShopPurchase::buyUpgrade(static_cast<PowerType>(i)) != ShopPurchase::Outcome::Bought) return;
        resetUpgradeLabel(k, i);
        resetUpgradeBars(rowPicture(k), i);
        GameBridge::sendFlurryReport(kPowerEvents[i]);
    } else {
        return;
    }
    // The shop rebuilds itself on the same page, so every figure is read fresh from the profile.
    if (onPurchase_) onPurchase_(page_);
}

// ---- Trace ----------------------------------------------------------------------------------

void TabScrollView::appendShopRowTrace(int k, std::string& json) const {
    char item[160];
    const int i = rowCount() - 1 - k;
    if (page_ == kObjectiveStatusPowerUps) {
        const auto power = static_cast<PowerType>(i);
        const int level = Utility::getBarsInUpgrades(power);
        std::snprintf(item, sizeof item, "{\"power\":%d,\"level\":%d,\"price\":%d}", i, level,
                      ShopPurchase::upgradePrice(power, level));
    } else if (i > kLastExtra) {
        std::snprintf(item, sizeof item, "{\"character\":%d}", i - kLastExtra - 1);
    } else {
        const tw::MenuItemToggle* item_toggle = toggle(kLastExtra - i);
        const char* state = !item_toggle || !item_toggle->isVisible() ? "hidden"
                            : item_toggle->getSelectedIndex() == 1   ? "on"
                                                                      : "off";
        const tw::Label* badge = i < static_cast<int>(ownedLabels_.size()) ? ownedLabels_[static_cast<size_t>(i)] : nullptr;
        std::snprintf(item, sizeof item, "{\"extra\":%d,\"owned\":%d,\"price\":%d,\"toggle\":\"%s\",\"badge\":\"%s\"}",
                      i, ShopPurchase::ownedExtras(i), ShopPurchase::extrasPackPrice(i), state,
                      badge ? badge->getString().c_str() : "");
    }
    json += item;
}
