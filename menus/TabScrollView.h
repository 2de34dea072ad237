// TabScrollView: the clipped, vertically dragged list of rows shared by the upgrade shop and the
// objectives screen. One list shows one page (ObjectiveStatus): the active, completed or all
// objectives, the power-up upgrades, or the extras. A screen changes page by removing the list
// and creating a new one; nothing of a page survives it.
//
// Geometry (W x H the window): the scroll window is 0.74 W x 0.628 H with its lower-left corner
// at (0.26 W, 0.18 H); the content is W x 0.21 H N for N rows, first shown with its top at the
// top of the window. Row k (0 = the bottom row) is a "scrollBar.png" picture centred in the
// window's width in the k-th slot of 0.21 H from the bottom of the content, so every row,
// the first and the last included, can be scrolled fully into the window.
//
// Implementation files: TabScrollView.cpp (frame, rows, trace), TabScrollViewObjectives.cpp
// (the three objective pages), TabScrollViewShop.cpp (the power-up and extras pages, purchases,
// the extras' selection toggles).
#pragma once

#include <functional>  // std::function
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/core/Layer.h"  // tw::Layer
#include "game/GameTypes.h"     // ObjectiveStatus

namespace tw {
class Label;
class MenuItem;
class MenuItemToggle;
class ScrollView;
class Sprite;
}  // namespace tw

class TabScrollView : public tw::Layer {
public:
    /// Tag of the selected extra's icon shown on the list itself (not in the scrolling content).
    static constexpr int kSelectedExtraIconTag = 2121;
    /// Rows of the all-objectives page: objectives 40 (bottom) to 1 (top).
    static constexpr int kAllPageRows = 40;

    /// A set-up list showing `page` (autoreleased); the caller adds it to its layer at z 2.
    static TabScrollView* create(ObjectiveStatus page);
    bool init(ObjectiveStatus page);

    /// Rows the page is sized for: 3 active, the completed count, 40 all, 5 power-ups, 9 extras.
    static int rowCountFor(ObjectiveStatus page);

    ObjectiveStatus page() const { return page_; }
    int rowCount() const { return rows_; }
    tw::ScrollView* scrollView() const { return scrollView_; }
    /// The row picture of row k (0 = bottom), or null when the page left that slot empty.
    tw::Sprite* rowPicture(int k) const;

    /// Called after a purchase was written to the profile, with the page to rebuild the shop on
    /// (the upgrade screen replaces the whole scene, so every figure is read fresh).
    void setOnPurchase(std::function<void(ObjectiveStatus page)> onPurchase) { onPurchase_ = std::move(onPurchase); }

    // ---- Row building (positions in the row picture's points) ---------------------------------

    /// The row picture of slot k, added to the content at `z` with tag k and remembered.
    tw::Sprite* createRow(int k, int z);
    /// A sprite of `frame` with its top-left corner at `position`, added to `row` at z 22.
    tw::Sprite* createSprite(const std::string& frame, tw::Vec2 position, tw::Node* row);
    /// A title (line width 0.3 W, scale s = 0.9 HD / 0.45) at `position` and a description
    /// (0.35 W, 0.65 s) 0.078 H below it, both anchored top-left, in "fontChubby.fnt", at z 10.
    /// Empty texts still make their label (a loader wanting one line passes an empty text).
    void createLabel(const std::string& title, const std::string& description, tw::Vec2 position,
                     tw::Node* row);
    /// A button showing `frame`, bound to menuCallBack with `tag`, alone in a menu at
    /// `position`, added to `row` at z 2.
    tw::MenuItem* createButton(const std::string& frame, int tag, tw::Vec2 position, tw::Node* row);
    tw::Label* lastTitleLabel() const { return titleLabel_; }
    tw::Label* lastDescriptionLabel() const { return descriptionLabel_; }

    // ---- Shop pages ---------------------------------------------------------------------------

    /// Purchase handler of the "btnUpgrade.png" and "btnBuy3.png" buttons (tag = row).
    void menuCallBack(tw::Node* sender);
    /// A selection toggle of the extras page was tapped: selects its extra (never clears).
    void extrasToggleButtonTapped(tw::Node* sender);
    /// Shows or hides the toggle with tag `tag` (extra 4 - tag).
    void setToggleVisible(int tag, bool visible);
    /// Price label of row k (null when the row has none).
    tw::Label* priceLabel(int k) const;
    tw::MenuItemToggle* toggle(int tag) const;

    /// `,"list":{...}`: the page, the scroll offset and its range, the rows fully in the window
    /// (indices from the top), and each row's contents from the top.
    void appendTraceFields(std::string& json) const override;

    /// Use create(); public only so that createAndInit can construct it.
    TabScrollView() = default;

private:
    void addOwnedBadge(tw::Sprite* icon, int extra);
    void showOwned(int extra);
    void focusFirstRow();
    void addObjectives();
    void loadObjectivesForActive();
    void loadObjectivesForCompleted();
    void loadObjectivesForAll();
    void loadObjectivesForPowerups();
    void loadObjectivesForExtras();
    void addPowerUpRow(int k);
    void addExtrasRow(int k);
    void addObjectiveRow(int k, int objective, const char* icon, float labelY, bool withTick);
    /// After a purchase of power `power` on row k (the profile is already written): the price
    /// label shows the next price and the new level's bar is filled.
    void resetUpgradeLabel(int row, int power);
    void resetUpgradeBars(tw::Node* rowPicture, int power);
    void addFilledBars(tw::Node* rowPicture, int from, int to);
    /// Shop pages, once every row is built: one scale for all the rows' coin piles, the largest
    /// (at most 1) at which none reaches a text of its row.
    void fitCoinPiles();
    void showSelectedExtraIcon(int extra);
    void appendRowTrace(int k, std::string& json) const;
    void appendShopRowTrace(int k, std::string& json) const;

    ObjectiveStatus page_ = kObjectiveStatusActive;
    tw::Size window_;
    int rows_ = 0;
    tw::ScrollView* scrollView_ = nullptr;  ///< child of this list
    std::vector<tw::Sprite*> rowPictures_;  ///< by row, null where none (children of the content)
    std::vector<tw::Label*> priceLabels_;   ///< by row, null where none
    std::vector<tw::Label*> ownedLabels_;       ///< extras page: the owned count, by extra (0 mystery box ..)
    std::vector<tw::MenuItemToggle*> toggles_;  ///< extras page: by tag (0 wide lane .. 4 mystery box)
    std::vector<tw::Sprite*> coinPiles_;    ///< shop pages: the rows' coin piles, children of the rows
    std::vector<int> rowObjectives_;        ///< objective pages: the objective of each row, 0 = none
    tw::Label* titleLabel_ = nullptr;
    tw::Label* descriptionLabel_ = nullptr;
    std::function<void(ObjectiveStatus)> onPurchase_;
};
