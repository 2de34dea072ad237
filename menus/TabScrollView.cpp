// TabScrollView: the scroll window, the row geometry, the row-building operations, the page
// dispatch and the list's trace fields.
#include "menus/TabScrollView.h"

#include <cstdio>  // std::snprintf

#include "engine/core/Director.h"     // tw::Director::getWinSize
#include "engine/render/Label.h"      // tw::Label
#include "engine/render/Sprite.h"     // tw::Sprite
#include "engine/ui/Menu.h"           // tw::Menu
#include "engine/ui/MenuItem.h"       // tw::MenuItemImage
#include "engine/ui/ScrollView.h"     // tw::ScrollView
#include "objectives/ObjectiveChain.h"  // objectives::completedObjectives
#include "profile/Utility.h"          // Utility::isIPad

namespace {

// Builds one page of rows inside a clipped, vertical scroll view. Initialisation fixes the row
// count first, sizes the per-row lists to it, creates the scroll view and then runs the loader of
// the chosen page. That loader comes back to the row, sprite, label and button builders here,
// which hang everything on the row pictures. Rows are numbered from the bottom of the content,
// while the trace counts them from the top and converts at each access.
constexpr float kWindowWidth = 0.74f;    ///< of W
constexpr float kWindowHeight = 0.628f;  ///< of H
constexpr float kWindowLeft = 0.26f;     ///< of W
constexpr float kWindowBottom = 0.18f;   ///< of H
constexpr float kRowPitch = 0.21f;       ///< of H
constexpr const char* kFont = "fontChubby.fnt";
constexpr const char* kRowFrame = "scrollBar.png";

// The name goes into the trace as the page; a value outside the listed pages gives an empty name.
const char* pageName(ObjectiveStatus page) {
    switch (page) {
        case kObjectiveStatusActive: return "active";
        case kObjectiveStatusCompleted: return "completed";
        case kObjectiveStatusAll: return "all";
        case kObjectiveStatusPowerUps: return "powerUps";
        case kObjectiveStatusExtras: return "extras";
    }
    return "";
}

}  // namespace

TabScrollView* TabScrollView::create(ObjectiveStatus page) { return tw::createAndInit<TabScrollView>(page); }

int TabScrollView::rowCountFor(ObjectiveStatus page) {
    switch (page) {
        case kObjectiveStatusActive: return 3;
        // Read once while the list is being set up: the completed page's loader stops at this
        // count, so it never writes past the per-row lists.
        case kObjectiveStatusCompleted: return static_cast<int>(objectives::completedObjectives().size());
        case kObjectiveStatusAll: return kAllPageRows;
        case kObjectiveStatusPowerUps: return kPowerTypeCount;
        // Must equal kExtrasRows of the shop page: rows are built from that constant, but a tapped
        // button is turned back into its extra with rowCount().
        case kObjectiveStatusExtras: return 9;
    }
    return 0;
}

bool TabScrollView::init(ObjectiveStatus page) {
    if (!Layer::init()) return false;
    page_ = page;
    window_ = tw::Director::getInstance()->getWinSize();
    rows_ = rowCountFor(page);
    // Sized before any loader runs, because createRow and the loaders write by row index without a
    // bounds check. A null or 0 left in place marks a slot with nothing in it.
    rowPictures_.assign(rows_, nullptr);
    priceLabels_.assign(rows_, nullptr);
    rowObjectives_.assign(rows_, 0);

    const float W = window_.width, H = window_.height;
    scrollView_ = tw::ScrollView::create(tw::Size(kWindowWidth * W, kWindowHeight * H));
    if (!scrollView_) return false;
    scrollView_->setPosition(tw::Vec2(kWindowLeft * W, kWindowBottom * H));
    scrollView_->setDirection(tw::ScrollDirection::Vertical);
    // Five rows make the content 1.05 H high in a window of 0.628 H, so the starting offset below
    // is -0.422 H.
    scrollView_->setContentSize(tw::Size(W, kRowPitch * H * rows_));
    // The top of the content at the top of the window: the highest rows are seen first.
    scrollView_->setContentOffset(tw::Vec2(0, kWindowHeight * H - kRowPitch * H * rows_));
    addChild(scrollView_);
    addObjectives();
    return true;
}

void TabScrollView::addObjectives() {
    switch (page_) {
        case kObjectiveStatusActive: loadObjectivesForActive(); break;
        case kObjectiveStatusCompleted: loadObjectivesForCompleted(); break;
        case kObjectiveStatusAll: loadObjectivesForAll(); break;
        case kObjectiveStatusPowerUps: loadObjectivesForPowerups(); break;
        case kObjectiveStatusExtras: loadObjectivesForExtras(); break;
    }
    // Runs after the loader because it searches the finished rows for buttons.
    focusFirstRow();
}

// The keyboard's and the controller's focus starts in the list's top row that has a button.
void TabScrollView::focusFirstRow() {
    tw::MenuItem* first = nullptr;
    float firstY = 0.f;
    for (tw::Sprite* row : rowPictures_) {
        // Compares heights, not indices: an empty slot is skipped, and so is a row no higher than
        // the best one found so far.
        if (!row || (first && row->getPositionY() <= firstY)) continue;
        for (tw::Node* child : row->getChildren()) {
            auto* menu = dynamic_cast<tw::Menu*>(child);
            if (!menu || menu->getChildren().empty()) continue;
            auto* item = dynamic_cast<tw::MenuItem*>(menu->getChildren().front());
            if (!item) continue;
            first = item;
            firstY = row->getPositionY();
            break;
        }
    }
    // Objective rows hold only pictures and texts, so on those pages no item takes the focus.
    if (first) first->setFocusFirst(true);
}

// An index outside the page also gives null, which resetUpgradeBars accepts.
tw::Sprite* TabScrollView::rowPicture(int k) const {
    return k >= 0 && k < rows_ ? rowPictures_[k] : nullptr;
}

tw::Label* TabScrollView::priceLabel(int k) const {
    return k >= 0 && k < rows_ ? priceLabels_[k] : nullptr;
}

// ---- Rows -----------------------------------------------------------------------------------

tw::Sprite* TabScrollView::createRow(int k, int z) {
    tw::Sprite* row = tw::Sprite::createWithSpriteFrameName(kRowFrame);
    if (!row) return nullptr;
    // Centred in the window's width and in its own slot, so that the bottom row can be scrolled
    // fully into view as well as the top one.
    const float H = window_.height;
    // Slot 0 is centred at 0.105 H and slot 2 at 0.525 H above the bottom of the content.
    row->setPosition(tw::Vec2(0.5f * kWindowWidth * window_.width, kRowPitch * H * (k + 0.5f)));
    // addFilledBars reads this tag back to find which power the row shows.
    row->setTag(k);
    scrollView_->getContainer()->addChild(row, z, k);
    rowPictures_[k] = row;
    return row;
}

tw::Sprite* TabScrollView::createSprite(const std::string& frame, tw::Vec2 position, tw::Node* row) {
    tw::Sprite* sprite = tw::Sprite::createWithSpriteFrameName(frame);
    // Without a row the sprite is returned with no parent and with its anchor and position
    // untouched.
    if (!sprite || !row) return sprite;
    sprite->setAnchorPoint(tw::Vec2(0, 1));
    sprite->setPosition(position);
    row->addChild(sprite, 22);
    return sprite;
}

void TabScrollView::createLabel(const std::string& title, const std::string& description, tw::Vec2 position,
                                tw::Node* row) {
    if (!row) return;
    const float W = window_.width, H = window_.height;
    const float s = Utility::isIPad() ? 0.9f : 0.45f;
    titleLabel_ = tw::Label::createWithBMFont(kFont, title, tw::TextAlignment::Left, 0.3f * W);
    titleLabel_->setScale(s);
    titleLabel_->setAnchorPoint(tw::Vec2(0, 1));
    titleLabel_->setPosition(position);
    row->addChild(titleLabel_, 10);
    // Both label members are overwritten by each call, so the lastTitleLabel and
    // lastDescriptionLabel getters refer to the latest call only.
    descriptionLabel_ = tw::Label::createWithBMFont(kFont, description, tw::TextAlignment::Left, 0.35f * W);
    descriptionLabel_->setScale(0.65f * s);
    descriptionLabel_->setAnchorPoint(tw::Vec2(0, 1));
    descriptionLabel_->setPosition(tw::Vec2(position.x, position.y - 0.078f * H));
    row->addChild(descriptionLabel_, 10);
}

tw::MenuItem* TabScrollView::createButton(const std::string& frame, int tag, tw::Vec2 position, tw::Node* row) {
    tw::MenuItemImage* item = tw::MenuItemImage::create("#" + frame, "#" + frame,
                                                        [this](tw::Node* sender) { menuCallBack(sender); });
    if (!item || !row) return item;
    // menuCallBack takes the tag as the row index and derives the power or extra from it as
    // rowCount() - 1 - tag.
    item->setTag(tag);
    tw::Menu* menu = tw::Menu::create({item});
    // The menu carries the position, not the item; placeCoinsBeside therefore reads the button's x
    // from its parent.
    menu->setPosition(position);
    row->addChild(menu, 2);
    return item;
}

// ---- Trace ----------------------------------------------------------------------------------

void TabScrollView::appendTraceFields(std::string& json) const {
    const tw::Vec2 offset = scrollView_->getContentOffset();
    const float windowHeight = scrollView_->getViewSize().height;
    const float pitch = kRowPitch * window_.height;
    // Rows from the top; a row is shown when its whole picture lies inside the window.
    int firstShown = -1, lastShown = -1;
    for (int fromTop = 0; fromTop < rows_; ++fromTop) {
        const tw::Sprite* row = rowPictures_[rows_ - 1 - fromTop];
        // The row's centre in window coordinates. With five rows at offset -0.422 H, the top row
        // lies at -0.422 H + 0.21 H x 4.5 = 0.523 H.
        const float centre = offset.y + pitch * (rows_ - 1 - fromTop + 0.5f);
        // An empty slot is measured as a full slot, so it can still count as shown.
        const float half = row ? 0.5f * row->getContentSize().height : 0.5f * pitch;
        // The 0.01 margin keeps rounding from dropping a row whose edge lies exactly on the
        // window's edge.
        if (centre - half >= -0.01f && centre + half <= windowHeight + 0.01f) {
            if (firstShown < 0) firstShown = fromTop;
            lastShown = fromTop;
        }
    }
    char head[200];
    std::snprintf(head, sizeof head,
                  ",\"list\":{\"page\":\"%s\",\"rows\":%d,\"offset\":%.2f,\"offsetRange\":[%.2f,%.2f],\"shown\":",
                  pageName(page_), rows_, offset.y, scrollView_->minContainerOffset().y,
                  scrollView_->maxContainerOffset().y);
    json += head;
    if (firstShown < 0) {
        json += "[]";
    } else {
        std::snprintf(head, sizeof head, "[%d,%d]", firstShown, lastShown);
        json += head;
    }
    json += ",\"items\":[";
    for (int fromTop = 0; fromTop < rows_; ++fromTop) {
        if (fromTop > 0) json += ',';
        // Goes from the top, matching the indices in "shown"; an empty objective slot writes null
        // and so keeps its place.
        appendRowTrace(rows_ - 1 - fromTop, json);
    }
    json += "]}";
}
