// ObjectiveLayer: layout, page buttons, the progress bar and the nothing-completed label.
#include "menus/ObjectiveLayer.h"

#include <cstdio>  // std::snprintf

#include "engine/core/Director.h"         // tw::Director
#include "engine/render/Label.h"          // tw::Label
#include "engine/render/ProgressTimer.h"  // tw::ProgressTimer
#include "engine/render/Sprite.h"         // tw::Sprite
#include "engine/ui/Menu.h"               // tw::Menu
#include "engine/ui/MenuItem.h"           // tw::MenuItemImage
#include "game/SceneFlow.h"               // SceneFlow, Screen
#include "menus/TabScrollView.h"
#include "objectives/ObjectiveCatalogue.h"  // objectives::kCount
#include "objectives/ObjectiveChain.h"      // objectives::completedObjectives
#include "profile/Utility.h"              // Utility

namespace {

// Builds the objectives screen once in init and afterwards swaps only the list, the title and the
// label for an empty completed page. Button taps arrive in menuCallBack, which chooses by the
// sender's tag and hands page changes to showPage. The progress bar is filled during init and page
// changes leave it alone. Missing art leaves the bar, its label or the right panel null, and the
// code that uses them tests for that.
constexpr const char* kFont = "fontChubby.fnt";

// Adds nothing and returns null when the picture is missing, so a caller that keeps the result
// must test it before use.
tw::Sprite* addPicture(tw::Node* parent, const std::string& name, tw::Vec2 position, int z = 0) {
    tw::Sprite* sprite = tw::Sprite::create(name);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

ObjectiveLayer* ObjectiveLayer::create() { return tw::createAndInit<ObjectiveLayer>(); }

// The order matters: window_ is set before loadObjectiveAchieved reads it, the bar is built before
// updateObjAchievedLayer fills it, and title_ exists before showPage, which writes to it without a
// null test.
bool ObjectiveLayer::init() {
    if (!ScreenLayer::init()) return false;
    Options options;
    options.sheets = {"buttonTexture", "bgTexture"};
    initScreen(options);
    window_ = tw::Director::getInstance()->getWinSize();
    const float W = window_.width, H = window_.height;
    addPicture(this, "colorLayerLeft.png", tw::Vec2(0.125f * W, 0.5f * H));
    rightPanel_ = addPicture(this, "colorLayerRight.png", tw::Vec2(0.62f * W, 0.5f * H));

    tw::Menu* pages = tw::Menu::create();
    addMenuItems(pages, "btnActive.png", kTagActive);
    addMenuItems(pages, "btnAll.png", kTagAll);
    addMenuItems(pages, "btnCompleted.png", kTagCompleted);
    // Alignment places the items already in the menu, so it follows the three addMenuItems calls.
    // The back button has a menu of its own and stays out of this column.
    pages->alignItemsVertically(0.1f * H);
    pages->setPosition(tw::Vec2(0.1f * W, 0.5f * H));
    addChild(pages, 2);
    tw::Menu* back = tw::Menu::create();
    addMenuItems(back, "btnBack.png", kTagBack);
    back->setPosition(tw::Vec2(0.1f * W, 0.08f * H));
    addChild(back, 2);

    loadObjectiveAchieved();
    updateObjAchievedLayer();

    const float s = Utility::isIPad() ? 1.0f : 0.7f;
    title_ = tw::Label::createWithBMFont(kFont, "active");
    title_->setAnchorPoint(tw::Vec2(0, 0.5f));
    title_->setPosition(tw::Vec2(0.5f * W, 0.93f * H));
    title_->setScale(1.5f * s);
    addChild(title_);

    showPage(kObjectiveStatusActive, "active");
    return true;
}

void ObjectiveLayer::addMenuItems(tw::Menu* menu, const std::string& picture, int tag) {
    // The "#" prefix marks the name as a sprite frame instead of an image file. The callback holds
    // a plain pointer to this layer, so the item must not outlive it; both menus are the layer's
    // children.
    tw::MenuItemImage* item = tw::MenuItemImage::create("#" + picture, "#" + picture,
                                                        [this](tw::Node* sender) { menuCallBack(sender); });
    if (!item) return;
    item->setTag(tag);
    menu->addChild(item);
}

// ---- Progress bar ---------------------------------------------------------------------------

void ObjectiveLayer::loadObjectiveAchieved() {
    const float W = window_.width, H = window_.height;
    tw::Sprite* frame = addPicture(this, "#bar_1.png", tw::Vec2(0.3f * W, 0.9f * H));
    tw::Sprite* fill = tw::Sprite::createWithSpriteFrameName("bar_2.png");
    // If either picture is missing, progress_ and percentage_ both stay null; a frame that did
    // load remains on screen without a fill.
    if (!frame || !fill) return;
    progress_ = tw::ProgressTimer::create(fill);
    progress_->setType(tw::ProgressTimerType::Bar);
    progress_->setMidpoint(tw::Vec2(0, 0));  // fills from its left end
    // Only the width changes with the percentage: at 25 the left quarter shows at full height.
    progress_->setBarChangeRate(tw::Vec2(1, 0));
    progress_->setPercentage(0);
    const tw::Size b = frame->getContentSize();
    progress_->setPosition(tw::Vec2(0.5f * b.width, 0.545f * b.height));
    frame->addChild(progress_);

    const tw::Size p = progress_->getContentSize();
    percentage_ = tw::Label::createWithBMFont(kFont, "0%");
    percentage_->setScale(Utility::isIPad() ? 1.0f : 0.5f);
    percentage_->setPosition(tw::Vec2(0.5f * p.width, 0.5f * p.height));
    progress_->addChild(percentage_);
    if (tw::Sprite* trophy = tw::Sprite::createWithSpriteFrameName("progressTrophy.png")) {
        // The negative x sets the trophy left of the bar: 40 points outside its edge when the fill
        // is 200 wide.
        trophy->setPosition(tw::Vec2(-0.2f * p.width, 0.5f * p.height));
        progress_->addChild(trophy);
    }
}

float ObjectiveLayer::completedPercentage() {
    const size_t completed = objectives::completedObjectives().size();
    // The cast keeps the fraction: 13 of 41 gives about 31.7, where whole-number division would
    // give 0.
    return static_cast<float>(completed) / objectives::kCount * 100.f;
}

void ObjectiveLayer::updateObjAchievedLayer() {
    // This test covers percentage_ too, since loadObjectiveAchieved creates the label whenever it
    // creates the bar.
    if (!progress_) return;
    const float percentage = completedPercentage();
    progress_->setPercentage(percentage);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percentage));  // truncated: 31.7 reads 31%
    percentage_->setString(text);
}

// ---- Pages ----------------------------------------------------------------------------------

void ObjectiveLayer::showPage(ObjectiveStatus page, const char* title) {
    // list_ is overwritten straight after the removal, with null if create fails, so it never
    // keeps pointing at the removed list. Tapping the button of the page already open rebuilds it
    // as well.
    if (list_) list_->removeFromParent(true);
    list_ = TabScrollView::create(page);
    if (list_) addChild(list_, 2);
    title_->setString(title);
}

void ObjectiveLayer::removeNothingCompletedLabel() {
    if (!nothingCompleted_) return;
    nothingCompleted_->removeFromParent(true);
    // A non-null pointer means the label is on screen; the accessor and the trace both rely on
    // that.
    nothingCompleted_ = nullptr;
}

void ObjectiveLayer::menuCallBack(tw::Node* sender) {
    Utility::playSound("buttonClick.mp3");
    switch (sender->getTag()) {
        case kTagActive:
            showPage(kObjectiveStatusActive, "active");
            // The label hangs on the right panel, not on the list, so rebuilding the list does not
            // take it away.
            removeNothingCompletedLabel();
            break;
        case kTagAll:
            showPage(kObjectiveStatusAll, "all");
            removeNothingCompletedLabel();
            break;
        case kTagCompleted:
            showPage(kObjectiveStatusCompleted, "completed");
            // The flag is only ever raised, so once a completed objective has been found this
            // layer creates no further label.
            if (!objectives::completedObjectives().empty()) foundCompleted_ = true;
            if (!foundCompleted_ && rightPanel_) {
                // Clears the label of an earlier tap, so tapping the completed button twice does
                // not stack two.
                removeNothingCompletedLabel();
                nothingCompleted_ = tw::Label::createWithBMFont(kFont, "None yet, get to it");
                nothingCompleted_->setScale(Utility::isIPad() ? 1.0f : 0.6f);
                const tw::Size p = rightPanel_->getContentSize();
                nothingCompleted_->setPosition(tw::Vec2(0.25f * p.width, 0.85f * p.height));
                rightPanel_->addChild(nothingCompleted_, 25);
            }
            break;
        case kTagBack: SceneFlow::current().show(Screen::MainMenu); break;
        default: break;
    }
}

void ObjectiveLayer::onBackKey() { SceneFlow::current().show(Screen::MainMenu); }

void ObjectiveLayer::appendTraceFields(std::string& json) const {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "\"percent\":%.2f,\"label\":\"%s\",\"noneYet\":%s",
                  progress_ ? progress_->getPercentage() : 0.f, percentage_ ? percentage_->getString().c_str() : "",
                  nothingCompleted_ ? "true" : "false");
    json += ",\"objectivesScreen\":{\"title\":\"" + title_->getString() + "\"," + numbers + "}";
}
