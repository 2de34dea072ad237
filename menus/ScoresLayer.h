// ScoresLayer: two pages over the scores background, switched by the "score" / "stat" labels at
// the top left. The scores page lists the 20 places of the local table in two columns of ten
// (ribbons on the first three); the statistics page shows the bests of one game and the
// lifetime totals, with the "reset all" button. Along the bottom: back to the menu, re-post the
// best score to the leaderboard, and the platform's achievements and leaderboards. A kept run
// that can be watched again has a "Watch" button: the selected character's best run in the
// bottom row's free place on the scores page, today's daily best beside its row on the
// statistics page.
//
// Reset all asks the platform for a confirmation dialog; its confirming answer arrives as the
// call-back "replaceWithMainMenuScreen" (group "scoreScreenSelector", registered while the
// layer is on the stage), which resets the profile and returns to the main menu.
#pragma once

#include <string>   // std::string
#include <utility>  // std::pair
#include <vector>   // std::vector

#include "engine/core/Types.h"      // tw::Size
#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer
#include "game/SceneFlow.h"         // KeptRun

namespace tw {
class MenuItem;
class Node;
}  // namespace tw

class ScoresLayer : public tw::ScreenLayer {
public:
    enum Tag {
        kTagScorePage = 0,
        kTagStatPage = 1,
        kTagBack = 2,
        kTagRefresh = 3,
        kTagAchievements = 4,
        kTagLeaderboards = 5,
        kTagResetAll = 7,
        kTagWatchBest = 8,   ///< the selected character's best run, on the scores page
        kTagWatchDaily = 9,  ///< today's best daily run, on the statistics page
    };

    /// Shows the scores page first, or the statistics page when `statsPage` (back from watching
    /// the daily best).
    static ScoresLayer* create(bool statsPage = false);
    bool init(bool statsPage);

    void menuCallBack(tw::Node* sender);
    /// "submitScore" with "leaderBoardId" and "score".
    void postOnLeaderBoard(const std::string& leaderboardId, int value);
    /// Asks the platform side for the reset confirmation dialog.
    void resetAllStats();
    /// The dialog was confirmed: resets the profile and shows the main menu.
    void replaceWithMainMenuScreen();

    void onEnter() override;
    void onExit() override;
    /// Back to the main menu.
    void onBackKey() override;
    /// `,"scoresPage":"score"` (or "stat"): the page shown, then `,"scoresTable":[{"score":120,
    /// "name":"Ann"},...]`: the occupied places as shown, best first.
    void appendTraceFields(std::string& json) const override;

    ScoresLayer() = default;  ///< use create()

private:
    void addPermanentElements();
    /// A page: a node of the window's size holding the veil.
    tw::Node* addPage();
    void addScoresPage();
    void addStatsPage();
    void addStatsRow(const std::string& title, float x, float y, const std::string& value);
    /// A label at `position` of `parent`, drawing order 10, at the layer's text scale.
    tw::Node* addText(tw::Node* parent, const std::string& text, tw::Vec2 position);
    void showPage(bool scores);
    /// The watch button of `which` at `at` on `page`, when that run can be watched.
    void addWatchButton(tw::Node* page, KeptRun which, int tag, tw::Vec2 at);

    tw::Size win_;
    float textScale_ = 1.f;
    tw::Node* scoresPage_ = nullptr;  ///< child of the layer
    tw::Node* statsPage_ = nullptr;   ///< child of the layer
    tw::MenuItem* refresh_ = nullptr;
    std::vector<std::pair<int, std::string>> shownTable_;  ///< occupied places, best first
    int dailyBest_ = -1;  ///< today's daily best as the statistics page shows it; -1: none yet
};
