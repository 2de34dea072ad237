// UpgradeLayer: the upgrade shop's screen: the page title, the coins and stars owned, the two
// tab buttons (power ups, extras) with their affordable-count badges, the back button and the
// tabbed list of the page. The figures are read from the profile when the layer is built; a
// purchase rebuilds the whole scene on the same page, a tab change only the list.
#pragma once

#include <optional>  // std::optional
#include <string>    // std::string

#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer
#include "game/GameTypes.h"         // ObjectiveStatus

namespace tw {
class Label;
class Menu;
}  // namespace tw
class TabScrollView;

class UpgradeLayer : public tw::ScreenLayer {
public:
    /// Button tags.
    enum Tag { kTagPowerUps = 1, kTagExtras = 2, kTagBack = 4 };

    /// A set-up shop layer on `page` (3 or 4), its list scrolled to `listOffset` when given.
    static UpgradeLayer* create(ObjectiveStatus page, std::optional<tw::Vec2> listOffset = std::nullopt);
    bool init(ObjectiveStatus page, std::optional<tw::Vec2> listOffset);

    /// Tab and back buttons: plays the click, then 1 the power-up page, 2 the extras page,
    /// 4 a new main menu.
    void menuCallBack(tw::Node* sender);
    /// The back key leaves for the main menu, as the back button does.
    void onBackKey() override;

    TabScrollView* list() const { return list_; }
    tw::Label* titleLabel() const { return title_; }

    /// `,"shop":{"title":...,"coins":...,"stars":...,"badges":[P,E]}`: the texts shown and the
    /// badge counts (0 when a button has none).
    void appendTraceFields(std::string& json) const override;

    /// Use create(); public only so that createAndInit can construct it.
    UpgradeLayer() = default;

private:
    /// Adds a tab or back button showing the frame `picture` to `menu`, with its badge.
    void addMenuItems(tw::Menu* menu, const std::string& picture, int tag, int badge);
    void showPage(ObjectiveStatus page);
    void addLabels();

    tw::Size window_;
    TabScrollView* list_ = nullptr;  ///< child of this layer
    tw::Label* title_ = nullptr;
    tw::Label* coins_ = nullptr;
    tw::Label* stars_ = nullptr;
    int powerUpBadge_ = 0;
    int extrasBadge_ = 0;
};
