// ObjectiveLayer: the objectives screen: the three page buttons (active, all, completed), the
// back button, the page title, the progress bar of the share of the 41 objectives completed
// (computed once per visit) and the tabbed list of the page. A page change rebuilds only the
// list; the completed page says "None yet, get to it" while nothing is completed. Nothing here
// writes to the profile.
#pragma once

#include <string>  // std::string

#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer
#include "game/GameTypes.h"         // ObjectiveStatus

namespace tw {
class Label;
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace tw
class TabScrollView;

class ObjectiveLayer : public tw::ScreenLayer {
public:
    /// Button tags.
    enum Tag { kTagActive = 1, kTagAll = 2, kTagCompleted = 3, kTagBack = 4 };

    static ObjectiveLayer* create();
    bool init() override;

    /// Plays the click, then 1 the active page, 2 all, 3 completed, 4 a new main menu.
    void menuCallBack(tw::Node* sender);
    /// The back key leaves for the main menu, as the back button does.
    void onBackKey() override;

    /// Share of the objectives 1-41 that are completed, in percent (0 to 100).
    static float completedPercentage();

    TabScrollView* list() const { return list_; }
    tw::Label* titleLabel() const { return title_; }
    tw::ProgressTimer* progressBar() const { return progress_; }
    tw::Label* percentageLabel() const { return percentage_; }
    /// The "None yet, get to it" label while it is shown, else null.
    tw::Label* nothingCompletedLabel() const { return nothingCompleted_; }

    /// `,"objectivesScreen":{"title":...,"percent":..,"label":...,"noneYet":...}`.
    void appendTraceFields(std::string& json) const override;

    /// Use create(); public only so that createAndInit can construct it.
    ObjectiveLayer() = default;

private:
    /// Adds a page or back button showing the frame `picture` to `menu`.
    void addMenuItems(tw::Menu* menu, const std::string& picture, int tag);
    void loadObjectiveAchieved();
    void updateObjAchievedLayer();
    void showPage(ObjectiveStatus page, const char* title);
    void removeNothingCompletedLabel();

    tw::Size window_;
    TabScrollView* list_ = nullptr;  ///< child of this layer
    tw::Sprite* rightPanel_ = nullptr;
    tw::Label* title_ = nullptr;
    tw::ProgressTimer* progress_ = nullptr;
    tw::Label* percentage_ = nullptr;
    tw::Label* nothingCompleted_ = nullptr;  ///< child of the right panel while shown
    bool foundCompleted_ = false;  ///< a completed objective was found when the page last opened
};
