// UpgradeLayer: layout, tabs, back, and the rebuild after a purchase.
#include "menus/UpgradeLayer.h"

#include <cstdio>  // std::snprintf

#include "engine/core/Director.h"  // tw::Director
#include "engine/render/Label.h"   // tw::Label
#include "engine/render/Sprite.h"  // tw::Sprite
#include "engine/ui/Menu.h"        // tw::Menu
#include "engine/ui/MenuItem.h"    // tw::MenuItemImage
#include "engine/ui/ScrollView.h"  // tw::ScrollView::getContentOffset, setContentOffset
#include "game/SceneFlow.h"        // SceneFlow, Screen
#include "menus/NumberBadge.h"
#include "menus/TabScrollView.h"
#include "menus/UpgradeScene.h"
#include "profile/Utility.h"       // Utility

namespace {

// Builds the shop screen and handles its buttons. init reads the counts from the profile, lays out
// pictures, labels and menus, then hands over to showPage for the title and the list. A tab press
// comes through menuCallBack back to showPage, which swaps only the list, while a purchase
// reported by the list replaces the whole scene, carrying over the page and scroll offset. Coins,
// stars and badge counts are read only during init, so it takes a new scene to refresh them.
constexpr const char* kFont = "fontChubby.fnt";

const char* titleFor(ObjectiveStatus page) { return page == kObjectiveStatusExtras ? "extras" : "power ups"; }

// Returns null and adds nothing when the sprite can't be created, so a caller that goes on to use
// the result must test it. The anchor picks the point of the picture that lands on `position`: (1,
// 0.5) puts the middle of its right edge there.
tw::Sprite* addPicture(tw::Node* parent, const std::string& name, tw::Vec2 anchor, tw::Vec2 position, int z = 0) {
    tw::Sprite* sprite = tw::Sprite::create(name);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

tw::Label* addLabel(tw::Node* parent, const std::string& text, tw::Vec2 position, float scale) {
    tw::Label* label = tw::Label::createWithBMFont(kFont, text);
    // Anchored at the middle of its left edge, so a longer text grows to the right and its start
    // stays put.
    label->setAnchorPoint(tw::Vec2(0, 0.5f));
    label->setPosition(position);
    label->setScale(scale);
    parent->addChild(label);
    return label;
}

}  // namespace

UpgradeLayer* UpgradeLayer::create(ObjectiveStatus page, std::optional<tw::Vec2> listOffset) {
    return tw::createAndInit<UpgradeLayer>(page, listOffset);
}

bool UpgradeLayer::init(ObjectiveStatus page, std::optional<tw::Vec2> listOffset) {
    if (!ScreenLayer::init()) return false;
    Options options;
    options.sheets = {"buttonTexture", "bgTexture", "character"};
    initScreen(options);
    // Must be set before addLabels runs, which takes its positions from window_.
    window_ = tw::Director::getInstance()->getWinSize();
    const float W = window_.width, H = window_.height;
    const tw::Vec2 centre(0.5f, 0.5f);
    addPicture(this, "colorLayerLeft.png", centre, tw::Vec2(0.125f * W, 0.5f * H));
    addPicture(this, "colorLayerRight.png", centre, tw::Vec2(0.62f * W, 0.5f * H));
    addLabels();

    // Kept in fields as well as passed to the buttons, because appendTraceFields reports the
    // counts later.
    powerUpBadge_ = Utility::storePushPopPowerUps();
    extrasBadge_ = Utility::storePushPopExtras();
    tw::Menu* tabs = tw::Menu::create();
    addMenuItems(tabs, "btnPowerUp.png", kTagPowerUps, powerUpBadge_);
    addMenuItems(tabs, "btnExtra.png", kTagExtras, extrasBadge_);
    tabs->alignItemsVertically(0.03f * H);
    tabs->setPosition(tw::Vec2(0.1f * W, 0.5f * H));
    addChild(tabs, 2);
    tw::Menu* back = tw::Menu::create();
    addMenuItems(back, "btnBack.png", kTagBack, 0);
    back->setPosition(tw::Vec2(0.1f * W, 0.08f * H));
    addChild(back, 2);

    // Needs title_, which addLabels has made by now. The offset can only be applied afterwards, as
    // showPage creates the list it belongs to.
    showPage(page);
    if (listOffset && list_) list_->scrollView()->setContentOffset(*listOffset);
    return true;
}

void UpgradeLayer::addLabels() {
    const float W = window_.width, H = window_.height;
    const float a = Utility::isIPad() ? 1.0f : 0.7f;
    title_ = addLabel(this, "", tw::Vec2(0.5f * W, 0.95f * H), 1.5f * a);
    // The coin pile sits left of its count like the star does (half size, its right edge just
    // before the text), so that the number is never drawn over the coins.
    if (tw::Sprite* coin = addPicture(this, "#coins_0.png", tw::Vec2(1, 0.5f), tw::Vec2(0.07f * W, 0.95f * H)))
        coin->setScale(0.5f);
    coins_ = addLabel(this, std::to_string(Utility::getTotalCoins()), tw::Vec2(0.08f * W, 0.96f * H), a);
    if (tw::Sprite* star = addPicture(this, "#coinsStars_4.png", tw::Vec2(1, 0.5f), tw::Vec2(0.07f * W, 0.85f * H), 2))
        star->setScale(0.5f);
    stars_ = addLabel(this, std::to_string(Utility::getTotalStars()), tw::Vec2(0.08f * W, 0.86f * H), a);
}

void UpgradeLayer::addMenuItems(tw::Menu* menu, const std::string& picture, int tag, int badge) {
    tw::MenuItemImage* item = tw::MenuItemImage::create("#" + picture, "#" + picture,
                                                        [this](tw::Node* sender) { menuCallBack(sender); });
    // Without its picture a button is left out and the rest of the menu is still built.
    if (!item) return;
    // The buttons share one callback, and menuCallBack tells them apart by this tag alone.
    item->setTag(tag);
    NumberBadge::add(item, badge);
    menu->addChild(item);
}

void UpgradeLayer::showPage(ObjectiveStatus page) {
    title_->setString(titleFor(page));
    // The old list goes first, and list_ is then overwritten even when creation fails. It is
    // therefore null or the current child, which is why its users test it.
    if (list_) list_->removeFromParent(true);
    list_ = TabScrollView::create(page);
    if (!list_) return;
    // A purchase ends this scene: the next frame shows a shop rebuilt from the profile, its list
    // scrolled as this one was, so the player stays at the row just bought.
    list_->setOnPurchase([this](ObjectiveStatus shown) {
        std::optional<tw::Vec2> offset;
        // The offset stays empty unless the list still shows the page bought from; the new list is
        // then left unscrolled. If the new scene can't be built, the present one stays.
        if (list_ && list_->page() == shown) offset = list_->scrollView()->getContentOffset();
        if (UpgradeScene* scene = UpgradeScene::create(shown, offset)) tw::Director::getInstance()->replaceScene(scene);
    });
    addChild(list_, 2);
}

void UpgradeLayer::menuCallBack(tw::Node* sender) {
    Utility::playSound("buttonClick.mp3");
    switch (sender->getTag()) {
        case kTagPowerUps: showPage(kObjectiveStatusPowerUps); break;
        case kTagExtras: showPage(kObjectiveStatusExtras); break;
        case kTagBack: SceneFlow::current().show(Screen::MainMenu); break;
        default: break;
    }
}

void UpgradeLayer::onBackKey() { SceneFlow::current().show(Screen::MainMenu); }

void UpgradeLayer::appendTraceFields(std::string& json) const {
    // Starts with a comma, so `json` must already hold an earlier field of the same object. Extras
    // with 120 coins, 7 stars and badges 2 and 0 ends in "badges":[2,0]}.
    json += ",\"shop\":{\"title\":\"" + title_->getString() + "\",\"coins\":\"" + coins_->getString() +
            "\",\"stars\":\"" + stars_->getString() + "\",\"badges\":[" + std::to_string(powerUpBadge_) + "," +
            std::to_string(extrasBadge_) + "]}";
}
